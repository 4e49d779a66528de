/* The example module's library: binds the natives of its class
 * Greeting (Greeting.vorda) when the kernel hands it the service table. */
#include <stdlib.h>

#include "vorda_module.h"

static const VordaServiceTable* services;

/* _n_sum(a, b): answers a + b. */
static void Sum(VordaValue* p, int32_t argc, int32_t reserved) {
  (void)reserved;
  if (argc < 2) return; /* too few arguments: the call answers the receiver */
  int32_t a = services->AsInt(services->ArgSlot(p, 1));
  int32_t b = services->AsInt(services->ArgSlot(p, 2));
  services->SetIntValue(services->ResultSlot(p), (int32_t)((uint32_t)a + (uint32_t)b));
}

/* The length of a value's text: AsText with no buffer only measures. */
static int32_t TextLength(const VordaValue* value) { return services->AsText(value, NULL, 0); }

/* _n_longest(a, b): answers the argument whose text is longer (a on a tie). */
static void Longest(VordaValue* p, int32_t argc, int32_t reserved) {
  (void)reserved;
  if (argc < 2) return;
  const VordaValue* a = services->ArgSlot(p, 1);
  const VordaValue* b = services->ArgSlot(p, 2);
  services->CopyValue(services->ResultSlot(p), TextLength(b) > TextLength(a) ? b : a);
}

/* _n_count(text, letter): how many times the first byte of letter's text
 * occurs in text. The text is read into a buffer of the size AsText asked
 * for; the letter into a fixed buffer, which AsText never overruns. */
static void Count(VordaValue* p, int32_t argc, int32_t reserved) {
  (void)reserved;
  if (argc < 2) return;
  char letter[2];
  services->AsText(services->ArgSlot(p, 2), letter, sizeof letter);
  const VordaValue* textValue = services->ArgSlot(p, 1);
  int32_t length = TextLength(textValue);
  char* text = malloc((size_t)length + 1);
  if (!text) return;
  services->AsText(textValue, text, length + 1);
  int32_t count = 0;
  for (int32_t i = 0; i < length && letter[0] != '\0'; ++i)
    if (text[i] == letter[0]) ++count;
  free(text);
  services->SetIntValue(services->ResultSlot(p), count);
}

VORDA_MODULE_EXPORT void initModule(const VordaServiceTable* table) {
  services = table;
  services->RegisterNative("modules.greeting.Greeting", "_n_sum", Sum);
  services->RegisterNative("modules.greeting.Greeting", "_n_longest", Longest);
  services->RegisterNative("modules.greeting.Greeting", "_n_count", Count);
}
