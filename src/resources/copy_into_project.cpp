/*
 * Brings a file picked outside the project into the project folder and answers the kernel path
 * that callers should use from then on.
 */
#include "resources/copy_into_project.h"

#include <filesystem>

#include "resources/paths.h"
#include "resources/script_files.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {

std::optional<std::string> CopyIntoProject(const std::string& kernelPath) {
  std::string folder = ProjectFolder();
  // Only the file's parent folder is tested, so a file already anywhere inside the project folder
  // is used where it lies.
  if (IsInside(ParentDir(kernelPath), folder)) return kernelPath;
  std::string copy = Resolve(FileNameOf(kernelPath), folder);
  std::error_code ec;
  std::filesystem::copy_file(ToNativePath(kernelPath), ToNativePath(copy),
                             std::filesystem::copy_options::overwrite_existing, ec);
  // On failure the error code's message is reported and the caller gets no path.
  if (ec) {
    tools::ReportError(KernelPath::FromKernel(kernelPath).Shown() + tools::Translate(": cannot be copied into the project: ") +
                           ec.message(),
                       nullptr, false);
    return std::nullopt;
  }
  return copy;
}

}  // namespace vorda
