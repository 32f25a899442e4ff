// Draw-art suite: colour swatches into offscreen pixel buffers.
#include "host/app/host_state.h"
#include "host/model/color.h"
#include "host/sdk/AIDrawArt.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>
#include <vector>

struct _t_AIDrawingBufferOpaque {
  ai_int32 width = 0, height = 0;
  std::vector<uint8_t> pixels;  // A R G B per pixel
};

namespace quox::host {

namespace {

constexpr ai_int32 kMaxBufferSide = 4096;

std::vector<std::unique_ptr<_t_AIDrawingBufferOpaque>>& buffers() {
  static std::vector<std::unique_ptr<_t_AIDrawingBufferOpaque>> all;
  return all;
}

AIDrawingBuffer known(AIDrawingBuffer b) {
  for (auto& x : buffers())
    if (x.get() == b) return b;
  return nullptr;
}

AIErr createBuffer(ai_int32 width, ai_int32 height, AIDrawingBuffer* buffer) {
  if (!buffer || width < 1 || height < 1 || width > kMaxBufferSide || height > kMaxBufferSide) return kBadParameterErr;
  auto b = std::make_unique<_t_AIDrawingBufferOpaque>();
  b->width = width;
  b->height = height;
  b->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  *buffer = b.get();
  buffers().push_back(std::move(b));
  return kNoErr;
}

AIErr drawColor(const AIColor& color, ai_int32 style, ai_int32, const AIRealRect& rect, AIDrawingBuffer buffer) {
  if (!known(buffer)) return kBadParameterErr;
  if (style < kAIDrawColorStyleFill || style > kAIDrawColorStyleSwatch) return kBadParameterErr;
  double rgb[3] = {0, 0, 0};
  colorToRGB(color, rgb);
  uint8_t argb[4] = {255, 0, 0, 0};
  for (int i = 0; i < 3; ++i) argb[i + 1] = static_cast<uint8_t>(std::lround(std::clamp(rgb[i], 0.0, 1.0) * 255));
  long left = std::lround(std::min(rect.left, rect.right)), right = std::lround(std::max(rect.left, rect.right));
  long top = std::lround(std::min(rect.top, rect.bottom)), bottom = std::lround(std::max(rect.top, rect.bottom));
  left = std::max(left, 0L);
  top = std::max(top, 0L);
  right = std::min(right, static_cast<long>(buffer->width));
  bottom = std::min(bottom, static_cast<long>(buffer->height));
  // A row of the colour is written once and copied to the rows it fills; a frame takes
  // its top and bottom rows whole and the two edge pixels of the rows between.
  if (left >= right || top >= bottom) return kNoErr;
  const size_t rowBytes = static_cast<size_t>(buffer->width) * 4;
  uint8_t* const base = buffer->pixels.data();
  uint8_t* const first = base + static_cast<size_t>(top) * rowBytes + static_cast<size_t>(left) * 4;
  for (long x = left; x < right; ++x) std::memcpy(first + (x - left) * 4, argb, 4);
  const size_t runBytes = static_cast<size_t>(right - left) * 4;
  for (long y = top + 1; y < bottom; ++y) {
    uint8_t* row = base + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(left) * 4;
    if (style != kAIDrawColorStyleFrame || y == bottom - 1) {
      std::memcpy(row, first, runBytes);
    } else {
      std::memcpy(row, argb, 4);
      std::memcpy(row + runBytes - 4, argb, 4);
    }
  }
  return kNoErr;
}

AIErr getPixels(AIDrawingBuffer buffer, const uint8_t** pixels, ai_int32* width, ai_int32* height, ai_int32* rowBytes) {
  if (!known(buffer)) return kBadParameterErr;
  if (pixels) *pixels = buffer->pixels.data();
  if (width) *width = buffer->width;
  if (height) *height = buffer->height;
  if (rowBytes) *rowBytes = buffer->width * 4;
  return kNoErr;
}

AIErr disposeBuffer(AIDrawingBuffer buffer) {
  if (!known(buffer)) return kBadParameterErr;
  std::erase_if(buffers(), [buffer](auto& b) { return b.get() == buffer; });
  return kNoErr;
}

AIDrawArtSuite gDrawArtSuite = {createBuffer, drawColor, getPixels, disposeBuffer};

}  // namespace

const void* drawArtSuite() { return &gDrawArtSuite; }

}  // namespace quox::host
