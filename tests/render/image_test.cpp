// Reading pixels back from GLES, PNG files and the tolerance of image comparison.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>

#include "platform/render/image.h"
#include "tests/render/gles_test_context.h"
#include "tests/support/file_size_limit.h"

namespace velmaro::render {
namespace {

using ::testing::HasSubstr;

// Checks the image helpers on small pictures whose right answers can be worked out by hand. One
// test draws with GL and reads the pixels back; the others build pictures in memory with filled
// and alter single bytes. Tests that touch the disk get their paths from scratch, which creates a
// temporary directory named after the process id, so two test processes running at once do not
// share files. It does not create the named file, which is why a missing file can be asked for
// too.
std::filesystem::path scratch(const char* name) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("velmaro-image-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

Image filled(int width, int height, std::array<std::uint8_t, 4> colour) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    image.rgba.insert(image.rgba.end(), colour.begin(), colour.end());
  return image;
}

TEST(Image, TheFramebufferReadsBackTopRowFirstAndSurvivesAPngRoundTrip) {
  // Must outlive the read below: its constructor binds the framebuffer and its destructor binds 0
  // again.
  testing::GlesTestContext gl(32, 16);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL's scissor counts from the bottom: this paints the top four rows red.
  glEnable(GL_SCISSOR_TEST);
  // Rows 12 to 15 of 16 in GL's count become rows 0 to 3 of the image, so row 0 is red and row 15
  // stays blue.
  glScissor(0, 12, 32, 4);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The context is shared by the whole process, so a scissor left on would clip later clears too.
  glDisable(GL_SCISSOR_TEST);

  const Image image = read_framebuffer(32, 16);
  EXPECT_EQ(image.pixel(5, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(image.pixel(5, 15), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));

  const auto file = scratch("round.png");
  write_png(image, file);
  const Image back = read_png(file);
  EXPECT_EQ(back.width, 32);
  EXPECT_EQ(back.height, 16);
  EXPECT_EQ(back.rgba, image.rgba);
}

TEST(Image, ComparisonCountsPixelsBeyondTheTolerance) {
  const Image grey = filled(10, 10, {100, 100, 100, 255});
  Image changed = grey;
  changed.rgba[0] = 103;           // one pixel a little off
  // Four bytes a pixel: byte 201 is the green of pixel 50, changed by 60.
  changed.rgba[4 * 50 + 1] = 160;  // one pixel far off
  const ImageDifference difference = compare_images(grey, changed, 4);
  EXPECT_TRUE(difference.same_size);
  EXPECT_EQ(difference.differing_pixels, 1);
  EXPECT_EQ(difference.largest_channel_difference, 60);
  // One pixel in 100 is exactly the allowed share of 0.01, so the limit itself passes. At
  // tolerance 2 the pixel that is off by 3 counts as well, and 0.02 is too much.
  EXPECT_TRUE(images_match(grey, changed, 4, 0.01));
  EXPECT_FALSE(images_match(grey, changed, 2, 0.01));
  // Different sizes never match, even with the loosest tolerance and share.
  EXPECT_FALSE(images_match(grey, filled(10, 9, {100, 100, 100, 255}), 255, 1.0));
}

// A black and white checkerboard is grey once filtered; a picture half black is not.
TEST(Image, TheBlurredDifferenceIgnoresDetailFinerThanItsBlocks) {
  const Image grey = filled(8, 4, {127, 127, 127, 255});
  Image checker = grey;
  Image half_dark = grey;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t level = (x + y) % 2 ? 255 : 0;
      for (int c = 0; c < 3; ++c) {
        checker.rgba[std::size_t(4 * (y * 8 + x) + c)] = level;
        if (x < 4) half_dark.rgba[std::size_t(4 * (y * 8 + x) + c)] = 0;
      }
    }
  // Each 2 by 2 block holds two 255s and two 0s, mean 127.5, which is 0.5 from the grey's 127. In
  // the half dark picture the left blocks differ by 127 and the right ones by 0, so the mean is
  // 63.5.
  EXPECT_NEAR(blurred_difference(grey, checker, 2), 0.5, 1e-9);
  EXPECT_NEAR(blurred_difference(grey, half_dark, 2), 127.0 / 2, 1e-9);
  // A negative result stands for pictures of different sizes.
  EXPECT_LT(blurred_difference(grey, filled(8, 5, {127, 127, 127, 255}), 2), 0.0);
}

TEST(Image, FilesThatAreNoPngsAreNamedInTheError) {
  const auto text = scratch("not.png");
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(text) << "hello";
  for (const auto& file : {text, scratch("missing.png")}) {
    try {
      read_png(file);
      ADD_FAILURE() << file << " read";
    } catch (const ImageError& error) {
      EXPECT_THAT(error.what(), HasSubstr(file.string()));
    }
  }
  // Writing does not create a missing parent directory; it throws.
  EXPECT_THROW(write_png(filled(2, 2, {0, 0, 0, 0}), scratch("no-such-dir") / "x.png"), ImageError);
}

// The names in a directory besides the ones given.
std::vector<std::string> other_names(const std::filesystem::path& dir,
                                     std::initializer_list<const char*> known) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
  }
  return out;
}

TEST(Image, APictureReplacesOnlyARegularFileAndOnlyWhenItIsWhole) {
  namespace fs = std::filesystem;
  const Image picture = filled(64, 64, {10, 20, 30, 255});
  const fs::path dir = scratch("targets");
  // Leftovers would make mkfifo and the other makers fail, and their cases would be skipped.
  fs::remove_all(dir);
  fs::create_directories(dir);

  // A failed write (a full disk) leaves the picture before it whole, and nothing beside it.
  const fs::path shot = dir / "shot.png";
  // Eight pixels wide against the new picture's 64, so the width read back tells which one
  // survived.
  write_png(filled(8, 8, {1, 2, 3, 255}), shot);
  {
    // The inner block ends the limit's life before the later steps that need to write files.
    const test_support::FileSizeLimit full(0);
    EXPECT_THROW(write_png(picture, shot), ImageError);
  }
  EXPECT_EQ(read_png(shot).width, 8);
  EXPECT_EQ(other_names(dir, {"shot.png"}), std::vector<std::string>{});

  struct Case {
    const char* name;
    bool (*make)(const fs::path&);
  };
  // A maker returns false where the system refuses that kind of file, as mknod usually does
  // without root, and the case is then skipped with a note.
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"directory", [](const fs::path& p) { return fs::create_directory(p); }},
      {"link",
       [](const fs::path& p) {
         std::ofstream(p.string() + "-target") << "kept";
         fs::create_symlink(p.string() + "-target", p);
         return true;
       }},
      // /dev/null's numbers: a device node, as root may make one.
      {"device",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir / c.name;
    if (!c.make(target)) {
      std::cout << "note: no " << c.name << " can be made here\n";
      continue;
    }
    // symlink_status looks at the link itself; status would follow it and report the regular file
    // behind it.
    const auto type = fs::symlink_status(target).type();
    try {
      write_png(picture, target);
      ADD_FAILURE() << "written over";
    } catch (const ImageError& error) {
      EXPECT_THAT(error.what(), HasSubstr(target.string()));
      EXPECT_THAT(error.what(), HasSubstr("not a regular file"));
    }
    EXPECT_EQ(fs::symlink_status(target).type(), type);
  }
  // Names that could not be made may stay in this list, since other_names reports extras and not
  // absences.
  EXPECT_EQ(other_names(dir, {"shot.png", "fifo", "directory", "link", "link-target", "device"}),
            std::vector<std::string>{});
  // Had the picture been written through the link, this text would be gone.
  std::ifstream kept(dir / "link-target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velmaro::render
