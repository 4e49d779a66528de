// The natives through which scripts touch files: "fileExists", "moveFile"
// and "deleteFile" on every object, the text and byte streams of the
// page's "files" folder (FileReader, FileWriter), and the memory-card
// streams (ResourceReader, ResourceWriter), which are named by the URL of
// the object the kernel library puts in "$_tmp_rrdr" / "$_tmp_rwrt".
// A stream is a native value answered by the opening native; scripts free
// it with "_n_close".
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& FileObjectNatives();      // "classes.lang.Object": fileExists, moveFile, deleteFile
const NativeGroup& FileReaderNatives();      // "FileReader"
const NativeGroup& FileWriterNatives();      // "FileWriter"
const NativeGroup& ResourceReaderNatives();  // "ResourceReader"
const NativeGroup& ResourceWriterNatives();  // "ResourceWriter"

}  // namespace vorda
