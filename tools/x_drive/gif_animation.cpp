#include "gif_animation.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace xdriver {
namespace {

constexpr int kTransparent = 255;

std::uint32_t key(const Rgb& colour) {
  return static_cast<std::uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue);
}

[[noreturn]] void fail(const std::string& what, int error) {
  const char* reason = GifErrorString(error);
  throw std::runtime_error(what + ": " + (reason ? reason : "giflib error " + std::to_string(error)));
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

// The palette: the window's colours, the most frequent first, as many as fit.
// The picture's 16 colours and the window's greys are far more frequent than
// the shades of the text's smoothed edges, the only ones that may be left to
// their nearest entry.
std::vector<Rgb> choosePalette(const std::vector<Frame>& frames) {
  std::map<std::uint32_t, std::pair<long, Rgb>> seen;
  for (const Frame& frame : frames)
    for (const Rgb& pixel : frame.image.pixels) {
      auto& [count, colour] = seen[key(pixel)];
      ++count;
      colour = pixel;
    }
  std::vector<std::pair<long, Rgb>> byCount;
  byCount.reserve(seen.size());
  for (const auto& [_, entry] : seen) byCount.push_back(entry);
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto& left, const auto& right) { return left.first > right.first; });
  byCount.resize(std::min<std::size_t>(byCount.size(), kTransparent));
  std::vector<Rgb> palette;
  palette.reserve(byCount.size());
  for (const auto& [_, colour] : byCount) palette.push_back(colour);
  return palette;
}

class Indexer {
 public:
  explicit Indexer(const std::vector<Rgb>& palette) : palette_(palette) {}
  GifPixelType operator()(const Rgb& colour) {
    const auto [at, added] = cache_.try_emplace(key(colour), 0);
    if (added) at->second = nearest(colour);
    return at->second;
  }

 private:
  GifPixelType nearest(const Rgb& colour) const {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const long dr = palette_[i].red - colour.red, dg = palette_[i].green - colour.green,
                 db = palette_[i].blue - colour.blue;
      const long distance = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = i;
    }
    return static_cast<GifPixelType>(best);
  }
  const std::vector<Rgb>& palette_;
  std::map<std::uint32_t, GifPixelType> cache_;
};

// The smallest rectangle holding every pixel that differs; empty if none.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};
Rect changedRect(const Image& before, const Image& after) {
  int left = after.width, top = after.height, right = -1, bottom = -1;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (!(before.at(x, y) == after.at(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

void putExtension(GifFileType* gif, int code, const std::vector<GifByteType>& bytes) {
  if (EGifPutExtension(gif, code, static_cast<int>(bytes.size()), bytes.data()) == GIF_ERROR)
    fail("cannot write an extension", gif->Error);
}

}  // namespace

void writeGif(const std::vector<Frame>& frames, const std::string& path) {
  if (frames.empty()) throw std::runtime_error("no frames to write");
  const int width = frames.front().image.width, height = frames.front().image.height;
  for (const Frame& frame : frames)
    if (frame.image.width != width || frame.image.height != height)
      throw std::runtime_error("the frames differ in size");

  const std::vector<Rgb> palette = choosePalette(frames);
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(256, nullptr), GifFreeMapObject);
  if (!map) throw std::runtime_error("out of memory for the palette");
  for (std::size_t i = 0; i < palette.size(); ++i)
    map->Colors[i] = {static_cast<GifByteType>(palette[i].red), static_cast<GifByteType>(palette[i].green),
                      static_cast<GifByteType>(palette[i].blue)};

  // Opened here rather than by giflib, which would make the file readable by
  // its owner only: this one follows the umask, as any written file does.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor < 0) throw std::runtime_error("cannot write " + path);
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(EGifOpenFileHandle(descriptor, &error));
  if (!gif) {
    close(descriptor);
    fail("cannot write " + path, error);
  }
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR)
    fail("cannot write " + path, gif->Error);
  // Loop for ever (the application extension every viewer knows).
  if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif.get(), 3, "\x01\x00\x00") == GIF_ERROR ||
      EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
    fail("cannot write the loop", gif->Error);

  Indexer index(palette);
  const Image* previous = nullptr;
  for (const Frame& frame : frames) {
    Rect rect{0, 0, width, height};
    if (previous) {
      rect = changedRect(*previous, frame.image);
      if (rect.width == 0) rect = {0, 0, 1, 1};  // a frame that only waits
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = frame.delayCentiseconds;
    control.TransparentColor = previous ? kTransparent : NO_TRANSPARENT_COLOR;
    std::vector<GifByteType> controlBytes(4);
    EGifGCBToExtension(&control, controlBytes.data());
    putExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, controlBytes);

    if (EGifPutImageDesc(gif.get(), rect.x, rect.y, rect.width, rect.height, false, nullptr) == GIF_ERROR)
      fail("cannot write a frame", gif->Error);
    std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width));
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        const Rgb& pixel = frame.image.at(x, y);
        // An unchanged pixel is left to show through, which long runs of
        // one index compress best.
        line[static_cast<std::size_t>(x - rect.x)] =
            previous && previous->at(x, y) == pixel ? kTransparent : index(pixel);
      }
      if (EGifPutLine(gif.get(), line.data(), rect.width) == GIF_ERROR) fail("cannot write a frame", gif->Error);
    }
    previous = &frame.image;
  }
  GifFileType* raw = gif.release();
  if (EGifCloseFile(raw, &error) == GIF_ERROR) fail("cannot finish " + path, error);
}

}  // namespace xdriver
