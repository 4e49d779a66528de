/*
 * StartKernel brings the kernel up in a fixed order. It records the program and writable folders,
 * the log and settings, installs the resource services and compiler, and loads
 * kernel\resource.vordares as the root. Then it records the core classes, compiles the tree, finds
 * Array's "_x" member and binds the native groups. It answers false when loading or compiling
 * fails. StopKernel releases the tree's values, detaches and deletes the root, and clears the
 * kernel class record. Both share the file-level root pointer.
 */
#include "resources/class_sources.h"
#include "resources/kernel_startup.h"

#include <memory>
#include <stdexcept>

#include "compiler/source_evaluation.h"
#include "resources/paths.h"
#include "resources/program_folder.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "resources/settings.h"
#include "resources/system_natives.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/natives/native_groups.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// Freed only by StopKernel: a program may simply end with the tree alive.
TResource* g_root = nullptr;

// Only lines said through Say are translated; the size lines below are printed as they are.
void Say(const std::string& line) { tools::PrintLine(tools::Translate(line)); }

// The groups in the order start-up binds them.
void RegisterNatives() {
  const NativeGroup* groups[] = {&ArrayNatives(),          &ObjectNatives(),     &StringNatives(),
                                 &ProcessNatives(),        &CharNatives(),       &AbstractHashtableNatives(),
                                 &HashtableNatives(),      &LightHashtableNatives(), &SystemNatives(),
                                 &BootNatives()};
  // Groups are bound in the array's order.
  for (const NativeGroup* group : groups) {
    // A class the library does not have gets nothing.
    if (TRTTI* cls = FindClassByName(group->className)) BindNativeGroup(*cls, *group);
  }
}

}  // namespace

bool StartKernel(const std::string& nativeProgramFolder) {
  // The kernel form of the path is used inside the kernel; the native form is kept for choosing
  // the writable folder and for the report tools.
  std::string folder = ToKernelPath(nativeProgramFolder);
  SetProgramFolder(folder);
  SetWritableFolder(ToKernelPath(ChooseWritableFolder(nativeProgramFolder)));
  tools::SetKernelDirectory(nativeProgramFolder);
  // The log lives in the writable folder, so it can be set only after that folder is chosen.
  tools::SetLogFile(ToNativePath(WritableFolder() + "\\vorda.log"));
  LoadSettings();

  Say("Welcome to Vorda System Ver 1.27");
  Say("The kernel and player of the Vorda game-making environment");
  tools::PrintLine("");
  Say("Starting System..");
  tools::PrintLine("TValue=" + std::to_string(sizeof(TValue)));
  tools::PrintLine("TVType=" + std::to_string(sizeof(TVType)));
  tools::PrintLine("TfObject=" + std::to_string(TfObject::kHeaderSize + sizeof(TValue)));
  tools::PrintLine("Extended=10");
  Say("Loading Enviroment Values");
  SetBaseDirectory(folder);
  Say("Loading Modules..");
  Say("Loading Kernel Resources..");

  // Services are installed before loading so that the loader can make the tags it meets into
  // resources, generators among them.
  InstallResourceServices();
  InstallCompiler();
  try {
    // An EInOutError has already been shown by the loader; a null root is reported here instead.
    g_root = LoadResourceFile(folder + "\\kernel\\resource.vordares");
  } catch (const EInOutError&) {
    return false;  // the loader has shown the message
  }
  if (!g_root) {
    tools::ReportError(folder + "\\kernel\\resource.vordares" + tools::Translate(" is not found."), nullptr, true);
    return false;
  }
  SetRootResource(g_root);
  // Looked up only after the root is set; the Array member index starts at -1.
  Kernel() = KernelClasses{FindClass("classes.lang.Object"), FindClass("classes.lang.String"),
                           FindClass("classes.lang.Array"), -1};

  Say("Compiling Kernel Resources..");
  try {
    g_root->Initialize();
  } catch (const ERuntimeError& error) {
    // A compile error answers false with the root still installed and g_root set, so StopKernel
    // can still free it.
    tools::ReportError(error.what(), nullptr, true);
    return false;
  }
  Say("Setting Native Interfaces..");
  // Without an Array class the member index stays -1.
  if (TRTTI* array = Kernel().array) {
    int32_t hint = 0;
    Kernel().arrayListIndex = array->Members().FindSymbol(Intern("_x"), hint);
  }
  // Natives are bound last, once every class is compiled.
  RegisterNatives();
  Say("Ready");
  return true;
}

void StopKernel() {
  // Values are released while the tree is still whole, and only then is the root detached and
  // deleted.
  if (g_root) g_root->ReleaseValues();
  SetRootResource(nullptr);
  delete g_root;
  g_root = nullptr;
  Kernel() = KernelClasses{};
}

}  // namespace vorda
