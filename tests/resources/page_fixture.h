// A small kernel library for tests of pages, generators, custom resources
// and projects: ScriptTest's classes, the root class with what the
// page-reconstruction script calls (resources by name, "appear", the
// generator methods, "_n_refresh"), BuiltInResource, Char, the custom
// resource classes with "page", a character list for "$chars", the natives
// of the resources layer bound to them, and a temporary program folder.
#pragma once

#include <fstream>
#include <sstream>

#include "compiler/script_fixture.h"
#include "resources/paths.h"
#include "resources/project_manager.h"
#include "resources/resource_natives.h"
#include "resources/page_files.h"
#include "runtime/natives/core_natives.h"
#include "support/temp_dir.h"

namespace vorda::test {

class PageTest : public ScriptTest {
 protected:
  PageTest() {
    objectSource = R"(native print; native makeList;
      native getPageHashCode; native _n_setGenAttr; native _n_getResource;
      function getResource(name) { return _n_getResource(name); }
      function appear(o) { print("appear " + o.label()); }
      function label() { return "object"; }
      function setGenerator(g) { _generator = g; }
      function onGenerate() { }
      function onSaveToGen() { }
      function onDestroy() { }
      function _n_refresh() { })";
  }

  void SetUp() override {
    ScriptTest::SetUp();
    BindNativeGroup(*object, ResourceObjectNatives());
    object->BindNative("_n_getResource", &natives::GetResource);
    for (const char* list : {"customres", "game"})
      FindList("classes")->Add(ParseTagText("<resourcelist name=\"" + std::string(list) + "\"></resourcelist>"));
    Bind(Compile("classes.lang.BuiltInResource",
                 "extends Object; constructor init(r) { _resource = r; } function getTObject() { return _resource; }"
                 " native _n_getSubRes; native _n_getCustomRes; native _n_addSubRes; native _n_delSubRes;"
                 " native _n_onInit; native _n_save;"
                 " function subResources() { return _n_getSubRes(_resource); }"
                 " function customObject() { return _n_getCustomRes(_resource); }"
                 " function addTo(r, item) { return _n_addSubRes(r, item); }"
                 " function deleteFrom(r, child) { return _n_delSubRes(r, child); }"
                 " function initialize(r) { return _n_onInit(r); } function saveOf(r) { return _n_save(r); }"),
         BuiltInResourceNatives());
    Bind(Compile("classes.game.Char", "extends Object; native _changeAttr;"), CharNatives());
    Bind(Compile("classes.customres.CustomResource",
                 "extends Object; native _n_getName; native _n_getURL; native _n_getFullPath;"
                 " function getName() { return _n_getName(_generator); } function getURL() { return _n_getURL(_generator); }"
                 " function getFullPath() { return _n_getFullPath(_generator); } function nameOf(r) { return _n_getName(r); }"
                 " function onInit() { return 2; }"),
         CustomResourceNatives());
    Compile("classes.customres.page", "extends classes.customres.CustomResource;");
    Compile("classes.lang.CharList",
            "extends Object; function add(o) { print(\"add \" + o.label()); } function clear() { print(\"clear\"); }");

    SetProgramFolder(ToKernelPath(folder.Path()));
    SetWritableFolder(ToKernelPath(folder.Path()));
    SetBaseDirectory(ToKernelPath(folder.Path()));
  }

  void TearDown() override {
    TPrjManager::Instance().CloseProject();
    ScriptTest::TearDown();
  }

  static void Bind(TRTTI* cls, const NativeGroup& group) { BindNativeGroup(*cls, group); }

  // The whole content of a file (kernel path).
  static std::string ReadFile(const std::string& kernelPath) {
    std::ifstream in(ToNativePath(kernelPath), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // A file below the program folder; answers its kernel path.
  std::string Write(const std::string& relative, const std::string& content) {
    return ToKernelPath(folder.Write(relative, content));
  }

  TempDir folder;
};

}  // namespace vorda::test
