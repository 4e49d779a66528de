/*
 * Places the signal file under the writable folder and rewrites it with a checked command letter
 * and argument, as two lines each ended by "\r\n".
 */
#include "sound/midi_signal.h"

#include "resources/file_replacement.h"
#include "resources/paths.h"

namespace vorda {
namespace {

std::string SignalFileKernelPath() { return Resolve("kernel\\sig", WritableFolder()); }

}  // namespace

std::string MidiSignalFile() { return ToNativePath(SignalFileKernelPath()); }

bool WriteMidiSignal(char command, const std::string& argument) {
  if (command != kMidiPlayOnce && command != kMidiPlayRepeatedly && command != kMidiStop && command != kMidiExit)
    return false;
  // The length 3 keeps the NUL in the set of bytes searched for; without it the literal would end
  // before the NUL.
  if (argument.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  const std::string path = SignalFileKernelPath();
  MakeDirs(ParentDir(path));
  std::string text;
  // Five bytes beyond the argument: the letter and two line ends.
  text.reserve(argument.size() + 5);
  text += command;
  text += "\r\n";
  text += argument;
  text += "\r\n";
  return ReplaceFileContent(path, text);
}

}  // namespace vorda
