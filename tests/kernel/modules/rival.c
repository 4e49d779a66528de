/* A module library that binds the example module's _n_sum to a routine of
 * its own, answering a * b: of two modules binding one native, the one
 * loaded later wins. */
#include "vorda_module.h"

static const VordaServiceTable* services;

static void Product(VordaValue* p, int32_t argc, int32_t reserved) {
  (void)reserved;
  if (argc < 2) return;
  int32_t a = services->AsInt(services->ArgSlot(p, 1));
  int32_t b = services->AsInt(services->ArgSlot(p, 2));
  services->SetIntValue(services->ResultSlot(p), a * b);
}

VORDA_MODULE_EXPORT void initModule(const VordaServiceTable* table) {
  services = table;
  services->RegisterNative("modules.greeting.Greeting", "_n_sum", Product);
}
