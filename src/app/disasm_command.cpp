// "vorda disasm FILE": compiles a source file as a class and prints the code
// listing of its class body and of each of its methods.
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/console.h"
#include "kernel/wiring.h"
#include "compiler/source_evaluation.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "resources/class_sources.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/bytecode/listing.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

void PrintUtf8(const std::string& sjis) { app::PrintUtf8(stdout, sjis); }

void PrintListing(const TCompiledInfo* code) {
  if (!code) return;
  CodeListing listing = ListCode(std::span<const uint32_t>(code->Code(), code->SizeInBytes() / 4));
  for (const std::string& line : listing.lines) PrintUtf8("  " + line + "\n");
  if (!listing.error.empty()) PrintUtf8("  " + listing.error + "\n");
}

// A bare kernel: the global list and an empty root class, so that a file
// with or without "extends Object;" compiles.
std::unique_ptr<TResource> BareKernel() {
  WireLayers();
  std::unique_ptr<TResource> root(ParseTagText(
      "<resourcelist name=\"kernel\"><resourcelist name=\"usrglobal\"></resourcelist>"
      "<resourcelist name=\"classes\"><resourcelist name=\"lang\"><class name=\"Object\"/></resourcelist></resourcelist>"
      "<resourcelist name=\"usr\"></resourcelist></resourcelist>"));
  SetRootResource(root.get());
  compiler::CompileClass(*FindClass("classes.lang.Object"), "", true);
  return root;
}

}  // namespace

int RunDisasm(const Arguments& args) {
  if (args.Operands().size() != 1) return args.UsageError("one FILE.vorda to compile");
  std::string file;
  auto text = ReadSourceArgument("disasm", args.Operands().front(), &file);
  if (!text) return kExitFailed;
  std::unique_ptr<TResource> root = BareKernel();
  const KernelPath source = KernelPath::FromNative(file);
  auto* cls = new TRTTI(source.BaseName());
  cls->sourcePath = source.Text();
  FindList("usr")->Add(cls);
  tools::SetEchoToConsole(false);  // the listing alone goes to standard output
  bool failed = compiler::CompileClass(*cls, *text, true) || !cls->compiled;
  tools::SetEchoToConsole(true);
  if (failed) {
    SetRootResource(nullptr);
    return kExitFailed;
  }
  PrintUtf8("class body of " + cls->name + ":\n");
  PrintListing(cls->BodyCode());
  for (TFunction* method : cls->Methods()) {
    if (method->Owner() != cls) continue;
    if (method->IsNative()) {
      PrintUtf8("native " + method->NameText() + "\n");
      continue;
    }
    PrintUtf8(std::string(method->KindName()) + " " + method->NameText() + ":\n");
    PrintListing(static_cast<TNormalFunction*>(method)->Code());
  }
  SetRootResource(nullptr);
  return kExitOk;
}

}  // namespace vorda::app
