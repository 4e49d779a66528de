/*
 * Natives through which scripts test, move and delete files, and read or write them, memory cards
 * included, through buffered streams. Each open stream is owned by the resources context's
 * openStreams map under its handle; scripts hold only that handle, and every stream native looks
 * the object up there, so a closed stream or any other value counts as no stream. Closing removes
 * the map entry, which frees the stream. A writer is closed through CloseWriter, whose Close puts
 * the new file in place first; a writer removed without Close leaves the old file as it was.
 */
#include "resources/file_natives.h"

#include <filesystem>

#include "resources/memory_card.h"
#include "resources/paths.h"
#include "resources/resources_context.h"
#include "resources/script_files.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// ---- open streams ----

// Answers the stream to the script; the context keeps it until closed.
void AnswerStream(TValue* p, std::unique_ptr<TBufferedStream> stream) {
  // The result is set before the stream moves into the map, whose entry then keeps it alive until
  // Forget erases it.
  SetResultNative(p, stream.get());
  Handle handle = stream->GetHandle();
  Resources().openStreams[handle] = std::move(stream);
}

// The open stream of kind T a stream argument designates, or nullptr (a
// closed stream, another value).
template <class T>
T* StreamArg(TValue* p) {
  NativeObject* object = NativeOf(Arg(p, 1));
  if (!object) return nullptr;
  auto& open = Resources().openStreams;
  auto found = open.find(object->GetHandle());
  // The map's object for that handle must be this very object, else nullptr; dynamic_cast then
  // rejects a stream of another kind, such as a reader passed to WriteByte.
  return found != open.end() && found->second.get() == object ? dynamic_cast<T*>(object) : nullptr;
}

// Erasing destroys the stream and closes its file, so no caller may use the pointer afterwards.
void Forget(TBufferedStream* stream) { Resources().openStreams.erase(stream->GetHandle()); }

// A script's file name: "untitled" when empty.
std::string NameArg(const TValue& value) {
  std::string name = ToText(value);
  return name.empty() ? "untitled" : name;
}

// ---- classes.lang.Object ----

void FileExists(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, ScriptFileExists(ToText(Arg(p, 1))) ? 1 : 0);
}

void MoveFile(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  SetInt(*p, MoveScriptFile(ToText(Arg(p, 1)), ToText(Arg(p, 2))) ? 1 : 0);
}

void DeleteFile(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, DeleteScriptFile(ToText(Arg(p, 1))) ? 1 : 0);
}

// ---- reading (FileReader, ResourceReader) ----

// (ignored, name)
void OpenFileReader(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  std::optional<std::string> path = ScriptFilePath(NameArg(Arg(p, 2)));
  std::error_code ec;
  // Only a regular file is opened; a folder, or a name ScriptFilePath rejects, answers 0.
  if (path && std::filesystem::is_regular_file(*path, ec)) {
    auto reader = std::make_unique<TFileReader>(*path);
    if (reader->IsOpen()) return AnswerStream(p, std::move(reader));
  }
  SetInt(*p, 0);
}

void Close(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TBufferedStream* stream = StreamArg<TBufferedStream>(p)) Forget(stream);
}

void AtEnd(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TBufferedInputStream* stream = StreamArg<TBufferedInputStream>(p);
  // A missing or closed stream reads as ended (1), so a script looping until its end still stops.
  SetInt(*p, !stream || stream->AtEnd() ? 1 : 0);
}

void ReadByte(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TBufferedInputStream* stream = StreamArg<TBufferedInputStream>(p);
  int byte = stream ? stream->ReadByte() : -1;
  // At the end the script gets null rather than a number, so a byte 0 stays distinct from the end.
  if (byte < 0)
    SetResultNull(p);
  else
    SetInt(*p, byte);
}

// The bytes through the next LF, without it and without any CR.
void ReadLine(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TBufferedInputStream* stream = StreamArg<TBufferedInputStream>(p);
  if (!stream) return SetResultNull(p);
  std::string line;
  bool readAny = false;
  // For the bytes "ab\r\n" the line is "ab"; a last line without LF is answered too, and only a
  // stream already at its end answers null.
  for (int byte = stream->ReadByte(); byte >= 0; byte = stream->ReadByte()) {
    readAny = true;
    if (byte == '\n') break;
    if (byte != '\r') line += static_cast<char>(byte);
  }
  if (readAny)
    SetText(p, line);
  else
    SetResultNull(p);
}

// A signed 32-bit little-endian integer; null when fewer than four bytes
// were left (those are used up).
void ReadInt(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TBufferedInputStream* stream = StreamArg<TBufferedInputStream>(p);
  unsigned char bytes[4];
  if (!stream || stream->Read(reinterpret_cast<char*>(bytes), 4) < 4) return SetResultNull(p);
  // The top byte is widened before the shift so it cannot overflow int: bytes 01 00 00 80 give
  // 0x80000001, answered as -2147483647.
  uint32_t value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
  SetInt(*p, static_cast<int32_t>(value));
}

// ---- writing (FileWriter, ResourceWriter) ----

// (ignored, name)
void OpenFileWriter(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  std::string name = NameArg(Arg(p, 2));
  // The files folder is made on every call, even when the name is then refused.
  MakeDirs(FilesFolder());
  std::string cleaned = CleanScriptFileName(name);
  // The folders on the way are made only once the name is known to stay
  // inside, and checked again once they are there.
  std::error_code ec;
  if (ScriptFilePath(name) && MakeDirs(ParentDir(cleaned))) {
    std::optional<std::string> path = ScriptFilePath(name);
    // A name that resolves to an existing folder is refused and answers 0.
    if (path && !std::filesystem::is_directory(*path, ec)) {
      auto writer = std::make_unique<TFileWriter>(*path);
      if (writer->IsOpen()) return AnswerStream(p, std::move(writer));
    }
  }
  SetInt(*p, 0);
}

// Puts the written file in place: 1 when it replaced the old one, 0 when it
// could not (the old file is then as it was, and the reason reported).
void CloseWriter(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TFileWriter* writer = StreamArg<TFileWriter>(p);
  // A value that is not an open writer leaves the result as it was and reports nothing.
  if (!writer) return;
  writer->Close();
  // Replaced and Target are read before Forget destroys the writer.
  bool replaced = writer->Replaced();
  if (!replaced)
    tools::ReportError(tools::Translate("The file ") + KernelPath::FromNative(writer->Target()).Shown() +
                           tools::Translate(" could not be written; it is left as it was."),
                       nullptr, false);
  Forget(writer);
  SetInt(*p, replaced ? 1 : 0);
}

void WriteByte(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  // Only the low 8 bits are written: 300 writes 44 (0x2C), and the script gets 44 back even when
  // no writer was found.
  auto byte = static_cast<unsigned char>(ToInt(Arg(p, 2)));
  if (TFileWriter* writer = StreamArg<TFileWriter>(p)) writer->Write(std::string_view(reinterpret_cast<char*>(&byte), 1));
  SetInt(*p, byte);
}

void WriteText(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  // The text goes out as it is; no line end is added here.
  if (TFileWriter* writer = StreamArg<TFileWriter>(p)) writer->Write(ToText(Arg(p, 2)));
}

void WriteInt(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  int32_t value = ToInt(Arg(p, 2));
  auto bits = static_cast<uint32_t>(value);
  // The same little-endian order ReadInt reads, so a value written here reads back unchanged; -1
  // becomes ff ff ff ff.
  char bytes[4] = {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff), char(bits >> 24 & 0xff)};
  if (TFileWriter* writer = StreamArg<TFileWriter>(p)) writer->Write(std::string_view(bytes, 4));
  SetInt(*p, value);
}

// ---- memory cards ----

// The card named by "<global>.getURL()", inside the project's or the
// page's folder; a run-time error of the calling script otherwise.
std::string CardPath(const char* global) {
  // The URL comes from evaluating a call on the given global, not from arguments; a failed
  // evaluation gives an empty name for MemoryCardPath to judge.
  TValue* url = EvalToGlobal(std::string(global) + ".getURL()");
  std::string name = url ? ToText(*url) : std::string();
  std::optional<std::string> path = MemoryCardPath(name);
  if (!path)
    RaiseRuntimeError(tools::Translate("The file ") + name +
                      tools::Translate(" lies outside the project's folder and the page's folder."));
  return *path;
}

void AnswerCard(TValue* p, const std::string& path, CardOpening opening) {
  // An open error becomes a run-time error of the calling script; with neither an error nor a
  // stream the script gets null.
  if (!opening.openError.empty())
    RaiseRuntimeError(tools::Translate("The file ") + KernelPath::FromNative(path).Shown() +
                      tools::Translate(" cannot be opened: ") + opening.openError);
  if (opening.stream)
    AnswerStream(p, std::move(opening.stream));
  else
    SetResultNull(p);
}

void OpenCardReader(TValue* p, int32_t, int32_t) {
  // The reader's card is named by the global "$_tmp_rrdr", so the native reads none of its
  // arguments.
  std::string path = CardPath("$_tmp_rrdr");
  AnswerCard(p, path, OpenCardForReading(path));
}

void OpenCardWriter(TValue* p, int32_t, int32_t) {
  // The writer's card is named by the global "$_tmp_rwrt" in the same way.
  std::string path = CardPath("$_tmp_rwrt");
  AnswerCard(p, path, OpenCardForWriting(path));
}

constexpr NativeEntry kObject[] = {{"fileExists", FileExists}, {"moveFile", MoveFile}, {"deleteFile", DeleteFile}};
constexpr NativeEntry kFileReader[] = {
    {"_n_FileReader", OpenFileReader}, {"_n_close", Close}, {"_n_eof", AtEnd}, {"_n_read", ReadByte}, {"_n_readLn", ReadLine}};
// A FileWriter's close goes through CloseWriter, so its file replaces the target only then.
constexpr NativeEntry kFileWriter[] = {
    {"_n_FileWriter", OpenFileWriter}, {"_n_close", CloseWriter}, {"_n_write", WriteByte}, {"_n_writeLn", WriteText}};
// The card streams share ReadByte, WriteByte, Close and CloseWriter with the file streams, so both
// kinds go through the same buffered classes and the same map.
constexpr NativeEntry kResourceReader[] = {
    {"_n_init", OpenCardReader}, {"_n_read", ReadByte}, {"_n_readInt", ReadInt}, {"_n_close", Close}};
constexpr NativeEntry kResourceWriter[] = {
    {"_n_init", OpenCardWriter}, {"_n_write", WriteByte}, {"_n_writeInt", WriteInt}, {"_n_close", CloseWriter}};

constexpr NativeGroup kObjectGroup{"classes.lang.Object", kObject};
constexpr NativeGroup kFileReaderGroup{"FileReader", kFileReader};
constexpr NativeGroup kFileWriterGroup{"FileWriter", kFileWriter};
constexpr NativeGroup kResourceReaderGroup{"ResourceReader", kResourceReader};
constexpr NativeGroup kResourceWriterGroup{"ResourceWriter", kResourceWriter};

}  // namespace

const NativeGroup& FileObjectNatives() { return kObjectGroup; }
const NativeGroup& FileReaderNatives() { return kFileReaderGroup; }
const NativeGroup& FileWriterNatives() { return kFileWriterGroup; }
const NativeGroup& ResourceReaderNatives() { return kResourceReaderGroup; }
const NativeGroup& ResourceWriterNatives() { return kResourceWriterGroup; }

}  // namespace vorda
