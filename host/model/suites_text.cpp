// The text frame and font suites.
#include <string_view>

namespace quox::host {
void registerTextSuites() {}
const void* findTextSuite(std::string_view) { return nullptr; }
}  // namespace quox::host
