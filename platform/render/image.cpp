/*
 * Moves pixels between the GL framebuffer, memory and PNG files, and measures how far two pictures
 * differ. The framebuffer reader and the PNG reader both produce tightly packed RGBA bytes with
 * the top row first, so the writer and the comparisons take images from either without conversion.
 * Unusable sizes and file errors are thrown as ImageError, while the comparisons report a size
 * mismatch through their return value.
 */
#include "platform/render/image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/gles.h"

namespace velmaro::render {
namespace {

// Larger images are refused on reading, so a hostile header cannot ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

// The caller keeps x and y inside the image; they are not checked. In an image 10 wide, pixel (3,
// 2) starts at byte (2 * 10 + 3) * 4 = 92.
std::array<std::uint8_t, 4> Image::pixel(int x, int y) const {
  const auto at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

Image read_framebuffer(int width, int height) {
  if (width <= 0 || height <= 0) throw ImageError("a framebuffer read needs a positive size");
  Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  // Rows must arrive without padding: under an alignment of 8, a row of 3 pixels (12 bytes) would
  // take 16 and overrun the buffer. The setting stays in the context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows start at the bottom; images here start at the top.
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 change places, and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = image.rgba.data() + y * row;
    std::uint8_t* bottom = image.rgba.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  return image;
}

namespace {

// A file may be replaced by a picture only when it is a regular file or not there at all: a
// device, a FIFO, a directory or a link in its place is left alone.
void require_replaceable(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status looks at a link itself, where status would follow it and report the type of its
  // target.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return;
  throw ImageError(file.string() + ": is not a regular file, so no picture replaces it");
}

}  // namespace

// The picture goes to a temporary file beside the target and is renamed over it only when it
// is whole: a failed write (a full disk) leaves the target as it was, and removes nothing but
// the temporary file.
void write_png(const Image& image, const std::filesystem::path& file) {
  // libpng is given only a pointer and works out the length from width and height, so the buffer
  // must match them exactly.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * image.height * 4)
    throw ImageError(file.string() + ": the image to write has no consistent size");
  require_replaceable(file);
  // The temporary shares the target's directory because rename cannot cross file systems. mkstemp
  // replaces the X's in place.
  std::string temporary = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0)
    throw ImageError(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
  ::fchmod(fd, 0644);  // mkstemp's 0600 would hide the picture from everyone else
  std::FILE* out = ::fdopen(fd, "wb");
  // A successful fdopen hands fd to the stream, and fclose closes it; only a failed one leaves it
  // to be closed here.
  if (!out) ::close(fd);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  std::string why;
  if (!out) {
    why = std::strerror(errno);
  } else if (!png_image_write_to_stdio(&png, out, 0, image.rgba.data(), 0, nullptr)) {
    why = png.message;
  }
  png_image_free(&png);
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file. Testing why last keeps the first error while still flushing.
  if (out && (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0) && why.empty())
    why = std::strerror(errno);
  // fclose runs even after an earlier failure, since it also releases the descriptor.
  if (out && std::fclose(out) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty()) {
    // The target may have changed while the picture was being written, and rename would silently
    // replace a link or a FIFO.
    try {
      require_replaceable(file);
    } catch (const ImageError&) {
      ::unlink(temporary.c_str());
      throw;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) why = std::strerror(errno);
  }
  if (!why.empty()) {
    ::unlink(temporary.c_str());
    throw ImageError(file.string() + ": cannot be written (" + why + ")");
  }
}

Image read_png(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str()))
    throw ImageError(file.string() + ": cannot be read as PNG (" + png.message + ")");
  // At the limit the pixels take 16384 * 16384 * 4 bytes, which is 1 GiB, and both sides fit an
  // int.
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    png_image_free(&png);
    throw ImageError(file.string() + ": the image is larger than " + std::to_string(kMaxSide) +
                     " pixels a side");
  }
  // Makes libpng convert grey, palette or 16-bit files to 8-bit RGBA. It must be set before
  // PNG_IMAGE_SIZE, which computes the buffer size from it.
  png.format = PNG_FORMAT_RGBA;
  Image image{static_cast<int>(png.width), static_cast<int>(png.height),
              std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    const std::string why = png.message;
    png_image_free(&png);
    throw ImageError(file.string() + ": cannot be read as PNG (" + why + ")");
  }
  return image;
}

// Alpha counts like the colours. Pixels (10, 20, 30, 255) and (12, 20, 25, 255) are 5 apart, so
// they differ at a tolerance of 4 but not at 5.
ImageDifference compare_images(const Image& a, const Image& b, int channel_tolerance) {
  ImageDifference difference;
  difference.same_size =
      a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
  if (!difference.same_size) return difference;
  for (std::size_t at = 0; at < a.rgba.size(); at += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c)
      largest = std::max(largest, std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c])));
    difference.largest_channel_difference =
        std::max(difference.largest_channel_difference, largest);
    if (largest > channel_tolerance) ++difference.differing_pixels;
  }
  return difference;
}

// The limit is inclusive: 10 x 10 pixels with a fraction of 0.25 match with 25 differing pixels
// and fail with 26.
bool images_match(const Image& a, const Image& b, int channel_tolerance,
                  double differing_fraction) {
  const ImageDifference difference = compare_images(a, b, channel_tolerance);
  if (!difference.same_size) return false;
  const double pixels = double(a.width) * a.height;
  return difference.differing_pixels <= differing_fraction * pixels;
}

double blurred_difference(const Image& a, const Image& b, int side) {
  if (a.width != b.width || a.height != b.height || side <= 0) return -1.0;
  double total = 0.0;
  int blocks = 0;
  // Only whole blocks count: with a width of 10 and a side of 4, columns 8 and 9 are left out.
  for (int top = 0; top + side <= a.height; top += side)
    for (int left = 0; left + side <= a.width; left += side) {
      for (int channel = 0; channel < 3; ++channel) {
        long difference = 0;
        for (int y = top; y < top + side; ++y)
          for (int x = left; x < left + side; ++x)
            difference += long(a.pixel(x, y)[channel]) - long(b.pixel(x, y)[channel]);
        // The sum is signed until here, so +20 and -20 within a block cancel out; that is what
        // filters the sharpness away.
        total += std::abs(double(difference)) / double(side * side);
      }
      ++blocks;
    }
  // Each block added three channel differences. When no whole block fits, the result is 0, the
  // same as for equal pictures.
  return blocks ? total / (3.0 * blocks) : 0.0;
}

}  // namespace velmaro::render
