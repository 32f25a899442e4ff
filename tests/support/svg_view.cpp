// librsvg for drawing SVG files; the older form of the writer's text.
#include "tests/support/svg_view.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quox::test {

namespace {

SvgPixels drawWithLibrsvg(std::string_view svg, int width, int height, double viewportWidth, double viewportHeight) {
  SvgPixels out;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    out.error = error ? error->message : "librsvg refused the file";
    if (error) g_error_free(error);
    return out;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, viewportWidth > 0 ? viewportWidth : double(width),
                               viewportHeight > 0 ? viewportHeight : double(height)};
  if (rsvg_handle_render_document(handle, cr, &viewport, &error)) {
    cairo_surface_flush(surface);
    out.width = width;
    out.height = height;
    out.argb.resize(size_t(width) * size_t(height));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
      std::memcpy(out.argb.data() + size_t(y) * size_t(width), data + size_t(y) * size_t(stride), size_t(width) * 4);
  } else {
    out.error = error ? error->message : "librsvg could not draw the file";
    if (error) g_error_free(error);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return out;
}

bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

// librsvg lays texts out with pango, whose font caches (some filled on a thread of its
// own) are never freed: the drawing is done in a child process, so that they end with it
// instead of showing as leaks of the test. The child sends the error's length and text,
// then the pixels.
SvgPixels renderSvgWithLibrsvg(std::string_view svg, int width, int height, double viewportWidth,
                                double viewportHeight) {
  SvgPixels out;
  int fds[2];
  if (::pipe(fds) != 0) {
    out.error = "no pipe to the drawing process";
    return out;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const SvgPixels drawn = drawWithLibrsvg(svg, width, height, viewportWidth, viewportHeight);
    const uint32_t errorLength = uint32_t(drawn.error.size());
    const bool sent = writeAll(fds[1], &errorLength, sizeof errorLength) &&
                      writeAll(fds[1], drawn.error.data(), drawn.error.size()) &&
                      writeAll(fds[1], drawn.argb.data(), drawn.argb.size() * sizeof(uint32_t));
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  std::string received;
  char chunk[1 << 16];
  for (ssize_t n; pid > 0 && (n = ::read(fds[0], chunk, sizeof chunk)) != 0;)
    if (n > 0) received.append(chunk, size_t(n));
    else if (errno != EINTR) break;
  ::close(fds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      received.size() < sizeof(uint32_t)) {
    out.error = "the drawing process failed";
    return out;
  }
  uint32_t errorLength = 0;
  std::memcpy(&errorLength, received.data(), sizeof errorLength);
  const std::string_view rest = std::string_view(received).substr(sizeof errorLength);
  if (errorLength > 0) {
    out.error = std::string(rest.substr(0, errorLength));
    return out;
  }
  if (rest.size() != size_t(width) * size_t(height) * sizeof(uint32_t)) {
    out.error = "the drawing process sent a partial image";
    return out;
  }
  out.width = width;
  out.height = height;
  out.argb.resize(size_t(width) * size_t(height));
  std::memcpy(out.argb.data(), rest.data(), rest.size());
  return out;
}

GrayImage grayOnWhite(const SvgPixels& pixels) {
  GrayImage out(pixels.width, pixels.height);
  for (size_t i = 0; i < pixels.argb.size(); ++i) {
    const uint32_t p = pixels.argb[i];
    // Premultiplied: over white each channel gains the paper's share, 255 - alpha.
    const unsigned white = 255 - (p >> 24);
    const unsigned r = ((p >> 16) & 255) + white, g = ((p >> 8) & 255) + white, b = (p & 255) + white;
    out.pixels[i] = uint8_t((r * 299 + g * 587 + b * 114) / 1000);
  }
  return out;
}

namespace {

// A segment list with every "x y corner" segment spelt out as seven numbers.
void appendSegmentsInOlderForm(std::string& out, std::string_view segments) {
  size_t start = 0;
  while (start < segments.size()) {
    size_t end = segments.find(';', start);
    if (end == std::string_view::npos) end = segments.size();
    const std::string_view piece = segments.substr(start, end - start);
    const size_t first = piece.find(' ');
    const size_t second = first == std::string_view::npos ? first : piece.find(' ', first + 1);
    if (second != std::string_view::npos && piece.find(' ', second + 1) == std::string_view::npos) {
      const std::string_view anchor = piece.substr(0, second + 1);  // "x y "
      out.append(anchor).append(anchor).append(piece);
    } else {
      out.append(piece);
    }
    if (end < segments.size()) out += ';';
    start = end + 1;
  }
}

// The end of the tag starting at `at` (past its '>'), quoted values passed over: the
// writer leaves '>' in attribute values as it is.
size_t tagEnd(std::string_view svg, size_t at) {
  char quote = 0;
  for (; at < svg.size(); ++at) {
    const char c = svg[at];
    if (quote) quote = c == quote ? 0 : quote;
    else if (c == '"' || c == '\'') quote = c;
    else if (c == '>') return at + 1;
  }
  return svg.size();
}

// Each text's content laid out as the older writer indented it: every element on a
// line of its own two spaces deeper than its parent, a line's characters kept on the
// line of their tspan.
std::string textsIndented(std::string_view svg) {
  std::string out;
  out.reserve(svg.size() + svg.size() / 8);
  size_t at = 0;
  for (;;) {
    const size_t text = svg.find("<text ", at);
    if (text == std::string_view::npos) break;
    const size_t lineStart = svg.rfind('\n', text) + 1;
    const size_t depth = text - lineStart;
    size_t p = tagEnd(svg, text);
    out.append(svg.substr(at, p - at));
    if (svg[p - 2] == '/') {  // a text without content
      at = p;
      continue;
    }
    size_t level = depth + 2;
    bool afterText = false;
    while (p < svg.size() && !svg.substr(p).starts_with("</text>")) {
      if (svg[p] != '<') {  // a line's characters, on its tspan's line
        const size_t end = svg.find('<', p);
        out.append(svg.substr(p, end - p));
        p = end;
        afterText = true;
        continue;
      }
      const size_t end = tagEnd(svg, p);
      const std::string_view tag = svg.substr(p, end - p);
      if (tag[1] == '/') {
        level -= 2;
        if (!afterText) out.append("\n").append(level, ' ');
        afterText = false;
      } else {
        out.append("\n").append(level, ' ');
        if (tag[tag.size() - 2] != '/') level += 2;
      }
      out.append(tag);
      p = end;
    }
    out.append("\n").append(depth, ' ');
    at = p;
  }
  out.append(svg.substr(at));
  return out;
}

}  // namespace

std::string svgInOlderForm(std::string_view svg) {
  static constexpr std::pair<std::string_view, std::string_view> kLineDefaults[] = {
      {" stroke-linecap=\"", "butt"}, {" stroke-linejoin=\"", "miter"}, {" stroke-miterlimit=\"", "4"}};
  std::string out;
  out.reserve(svg.size() + svg.size() / 4);
  size_t at = 0;
  for (;;) {
    const size_t equals = svg.find("=\"", at);
    if (equals == std::string_view::npos) break;
    const size_t nameStart = svg.rfind(' ', equals) + 1;
    const std::string_view name = svg.substr(nameStart, equals - nameStart);
    const size_t valueStart = equals + 2, valueEnd = svg.find('"', valueStart);
    if (valueEnd == std::string_view::npos) break;
    out.append(svg.substr(at, valueStart - at));
    const std::string_view value = svg.substr(valueStart, valueEnd - valueStart);
    if (name == "stroke-dasharray" || name == "stroke-dashoffset") {  // the host's q:dash alone
      out.resize(out.size() - (equals + 2 - nameStart) - 1);
      at = valueEnd + 1;
      continue;
    }
    if (name == "q:d" || name == "q:path")
      appendSegmentsInOlderForm(out, value);
    else
      out.append(value);
    out += '"';
    at = valueEnd + 1;
    if (name != "stroke-width") continue;
    for (const auto& [attribute, initial] : kLineDefaults) {
      if (svg.substr(at).starts_with(attribute)) {
        const size_t end = svg.find('"', at + attribute.size()) + 1;
        out.append(svg.substr(at, end - at));
        at = end;
      } else {
        out.append(attribute).append(initial) += '"';
      }
    }
  }
  out.append(svg.substr(at));
  return textsIndented(out);
}

}  // namespace quox::test
