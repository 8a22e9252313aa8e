// Pixels: the current framebuffer read back, PNG files written and read, and two images
// compared with a tolerance, for screenshots and golden-image tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace velmaro::render {

// 8-bit RGBA, the top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  std::array<std::uint8_t, 4> pixel(int x, int y) const;  // (0, 0) is the top left
};

class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bound framebuffer's pixels from (0, 0), width by height; needs a current context with
// the GLES functions loaded.
Image read_framebuffer(int width, int height);

// Throw ImageError naming the file when it cannot be written, read, or is no PNG.
void write_png(const Image& image, const std::filesystem::path& file);
Image read_png(const std::filesystem::path& file);

struct ImageDifference {
  bool same_size = false;
  int differing_pixels = 0;  // pixels with a channel further off than the tolerance
  int largest_channel_difference = 0;
};

// A pixel differs when any of its channels is more than `channel_tolerance` apart.
ImageDifference compare_images(const Image& a, const Image& b, int channel_tolerance);
// Whether the images are the same size and at most that fraction of pixels differ.
bool images_match(const Image& a, const Image& b, int channel_tolerance, double differing_fraction);

// How far apart two pictures are once their sharpness is filtered away: the mean colour of
// each whole block of side x side pixels compared, the absolute differences of the red, green
// and blue means averaged over every block, in levels of 0 to 255; negative when the sizes
// differ. A picture drawn at a lower resolution and stretched stays near the sharp one.
double blurred_difference(const Image& a, const Image& b, int side);

}  // namespace velmaro::render
