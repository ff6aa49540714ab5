#include "navigation/window_title.h"

namespace ixa {
namespace {

constexpr std::string_view kSeparator = " \u2014 ";

}  // namespace

std::string windowTitle(std::string_view program, std::string_view device,
                        std::string_view filePath) {
  if (device.empty()) return std::string(program);
  std::string title(device);
  if (!filePath.empty()) {
    const std::size_t slash = filePath.find_last_of('/');
    title += kSeparator;
    title += slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
  }
  title += "[*]";
  title += kSeparator;
  title += program;
  return title;
}

}  // namespace ixa
