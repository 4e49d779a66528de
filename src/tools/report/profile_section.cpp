/*
 * Maps each section number named in profile_section.h to a sentence saying what that section
 * brackets. Each sentence is an English key passed through Translate, so a message table can
 * replace it. Without an active kernel or a table entry, the English comes back. Numbers the
 * kernel leaves free get an empty string, so a caller can tell a named section from an unnamed
 * one.
 */
#include "tools/report/profile_section.h"

#include "tools/report/messages.h"

namespace vorda::tools {

std::string ProfileSectionMeaning(int32_t section) {
  switch (section) {
    case kProfileWhole: return Translate("measurement: from Start to Stop");
    case kProfileResetAll: return Translate("page load: resetting all script state");
    case kProfileCompileClass: return Translate("compiling: reading a class's source");
    case kProfileFrameWork: return Translate("frame loop: running frames and the sound tick");
    case kProfileFrameDraw: return Translate("frame loop: drawing the screen");
    case kProfileRootProcess: return Translate("frame: root process");
    case kProfileDrawDisplayList: return Translate("drawing: the display list");
    case kProfilePresent: return Translate("drawing: presenting the frame");
    case kProfileFillBackground: return Translate("drawing: filling the background");
    case kProfileRemoveOldPage: return Translate("page load: removing the old page");
    case kProfileReadPageFile: return Translate("page load: reading the page file");
    case kProfileCompilePage: return Translate("page load: compiling the classes");
    case kProfilePagePatterns: return Translate("page load: preparing the patterns");
    case kProfileLoadPage: return Translate("page load: the whole load");
    case kProfileReadResourceFile: return Translate("resources: reading a resource file");
    case kProfileEvaluate: return Translate("evaluation: a script snippet");
    case kProfileRunEvaluation: return Translate("evaluation: running the snippet");
    default: return {};
  }
}

}  // namespace vorda::tools
