// The natives the resources layer gives the kernel library: the page's hash
// code and generator attributes on every object, a character's generator
// attribute, the project parameters of
// ProjectManager, and the script view of resources (custom resources and
// the BuiltInResource object any resource answers). Start-up binds each
// group to the class it names.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& ResourceObjectNatives();   // "classes.lang.Object": getPageHashCode, _n_setGenAttr
const NativeGroup& CharNatives();             // "classes.game.Char": _changeAttr
const NativeGroup& ProjectManagerNatives();   // "ProjectManager": _n_onSet, _n_onGet, _n_currentPageName
const NativeGroup& CustomResourceNatives();   // "classes.customres.CustomResource": _n_getName, _n_getURL, _n_getFullPath
const NativeGroup& BuiltInResourceNatives();  // "BuiltInResource": _n_getSubRes, _n_getCustomRes, _n_addSubRes, _n_delSubRes, _n_onInit, _n_save

}  // namespace vorda
