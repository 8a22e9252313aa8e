/*
 * Saves and loads player data in a scratch directory and checks both the result and what is left
 * on disk. A save must either replace the old file completely or leave it as it was, and in both
 * cases no temporary may stay behind. The tests therefore compare the file's bytes with what the
 * format writer produces and list the whole directory. Errors fall into three kinds:
 * filesystem_error for the file system, SaveFileError for bad content and invalid_argument for a
 * record too large to save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "save_travel/player_data_file.h"
#include "save_travel/player_data_format.h"
#include "save_travel/save_file_error.h"
#include "tests/save_file/scratch_dir.h"
#include "tests/support/file_size_limit.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The limit of 1024 bytes is small enough to exceed with short test data, yet leaves room for the
// 597-byte record of the failed write.
const SaveFileSettings kSettings{"Velmaro", "playerInfo.dat", 1024};

// A file that cannot be opened reads as empty, so a missing save shows up as a difference and not
// as an exception.
Bytes file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed before the function returns.
// Existing content is replaced.
void put_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

std::vector<std::string> entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted to make lists comparable. Names with a
  // leading dot are included, which is how left-over temporaries are noticed.
  std::sort(names.begin(), names.end());
  return names;
}

// The directory is declared before the path because the path is built from it. The two records
// differ in all fields, so a mix of old and new would show.
class PlayerDataFile : public ::testing::Test {
 protected:
  testing::ScratchDir dir;
  fs::path file = dir / "playerInfo.dat";
  PlayerData old_record{1, 2, 3, 4, "ToHome1"};
  PlayerData new_record{5, 6, 7, 8, "ToGallery1"};
};

TEST_F(PlayerDataFile, SavesAndLoadsBack) {
  save_player_data_file(file, old_record, kSettings);
  save_player_data_file(file, new_record, kSettings);
  EXPECT_EQ(file_bytes(file), write_player_data(new_record, kSettings.library_name));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"playerInfo.dat"});

  const auto loaded = load_player_data_file(file, kSettings);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->x, 5);
  EXPECT_EQ(loaded->l, "ToGallery1");
}

TEST_F(PlayerDataFile, SaveRemovesTemporariesLeftByKilledSaves) {
  // A temporary is named with a dot, the file's name, another dot and six letters or digits. The
  // other names miss this by one character too few or too many, a hyphen, another file's name or
  // no leading dot.
  const std::vector<std::string> leftovers = {".playerInfo.dat.Ab12Cd", ".playerInfo.dat.zzzzzz"};
  // Named unlike a temporary of this file, or not a regular file: not the save's to remove.
  const std::vector<std::string> others = {".playerInfo.dat.short", ".playerInfo.dat.Ab12Cd7",
                                           ".playerInfo.dat.Ab-2Cd", ".other.dat.Ab12Cd",
                                           "playerInfo.dat.Ab12Cd"};
  for (const auto& name : leftovers) put_file(dir / name, {1, 2, 3});
  for (const auto& name : others) put_file(dir / name, {1, 2, 3});
  // Both names end in six letters or digits and so fit the pattern; only their type keeps them
  // from being removed.
  fs::create_directory(dir / ".playerInfo.dat.Folder");
  fs::create_symlink("playerInfo.dat", dir / ".playerInfo.dat.Link12");

  save_player_data_file(file, new_record, kSettings);

  std::vector<std::string> expected = others;
  expected.insert(expected.end(),
                  {".playerInfo.dat.Folder", ".playerInfo.dat.Link12", "playerInfo.dat"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(dir.path()), expected);
  EXPECT_EQ(file_bytes(file), write_player_data(new_record, kSettings.library_name));
}

// No save yet is a normal state, so it gives an empty result and does not throw.
TEST_F(PlayerDataFile, MissingFileLoadsAsNothing) {
  EXPECT_FALSE(load_player_data_file(file, kSettings));
}

TEST_F(PlayerDataFile, LoadRefusesFilesAboveTheLimit) {
  PlayerData record;
  Bytes bytes = write_player_data(record, kSettings.library_name);
  // Padding with zeros to 1025 bytes makes the file one byte too long. The error points at offset
  // 1024, the first byte past the limit.
  bytes.resize(kSettings.max_file_bytes + 1);
  put_file(file, bytes);
  try {
    load_player_data_file(file, kSettings);
    ADD_FAILURE() << "accepted";
  } catch (const SaveFileError& error) {
    EXPECT_EQ(error.offset(), kSettings.max_file_bytes) << error.what();
  }

  // A file that fills the limit exactly is judged by its content, not its size.
  bytes.resize(kSettings.max_file_bytes);
  put_file(file, bytes);
  try {
    load_player_data_file(file, kSettings);
    ADD_FAILURE() << "accepted";
  } catch (const SaveFileError& error) {
    EXPECT_NE(std::string(error.what()).find("after MessageEnd"), std::string::npos)
        << error.what();
  }
}

TEST_F(PlayerDataFile, LoadRefusesWhatIsNotARegularFile) {
  fs::create_directory(dir / "folder");
  EXPECT_THROW(load_player_data_file(dir / "folder", kSettings), fs::filesystem_error);
  // Opening a FIFO for reading would wait for a writer; it must be refused at once.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(load_player_data_file(dir / "fifo", kSettings), fs::filesystem_error);
}

TEST_F(PlayerDataFile, SaveRefusesARecordAboveTheLimitAndKeepsTheOldFile) {
  save_player_data_file(file, old_record, kSettings);
  // The name alone fills the 1024 bytes, so the records around it push the total over. The save
  // refuses before the old file is touched.
  new_record.l = std::string(kSettings.max_file_bytes, 'a');
  EXPECT_THROW(save_player_data_file(file, new_record, kSettings), std::invalid_argument);
  EXPECT_EQ(file_bytes(file), write_player_data(old_record, kSettings.library_name));
}

using test_support::FileSizeLimit;

TEST_F(PlayerDataFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  save_player_data_file(file, old_record, kSettings);
  // The record takes 94 + 2 + 500 + 1 = 597 bytes: within the 1024 allowed for a save, but above
  // the 200 the system will write. The failure thus comes in the middle of writing and not from
  // the size check.
  new_record.l = std::string(500, 'a');
  {
    const FileSizeLimit limit(200);
    EXPECT_THROW(save_player_data_file(file, new_record, kSettings), fs::filesystem_error);
  }
  EXPECT_EQ(file_bytes(file), write_player_data(old_record, kSettings.library_name));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"playerInfo.dat"});
}

TEST_F(PlayerDataFile, FailedReplaceLeavesNoTemporary) {
  // A file cannot take the place of a directory, so the save fails at the replacing step, when its
  // temporary has already been written and must be removed.
  fs::create_directories(dir / "taken" / "inside");
  EXPECT_THROW(save_player_data_file(dir / "taken", new_record, kSettings), fs::filesystem_error);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"taken"});
}

TEST_F(PlayerDataFile, SaveIntoAFileInsteadOfADirectoryFails) {
  save_player_data_file(file, old_record, kSettings);
  EXPECT_THROW(save_player_data_file(file / "playerInfo.dat", new_record, kSettings),
               fs::filesystem_error);
  // The parent of this path is a regular file. Loading must report that as an error and not treat
  // it as a save that does not exist yet.
  EXPECT_THROW(load_player_data_file(file / "playerInfo.dat", kSettings), fs::filesystem_error);
  EXPECT_EQ(file_bytes(file), write_player_data(old_record, kSettings.library_name));
}

TEST_F(PlayerDataFile, DamagedFileOnStorageIsRefused) {
  Bytes bytes = write_player_data(old_record, kSettings.library_name);
  // Drops the closing MessageEnd byte, so everything before it is still intact.
  bytes.pop_back();
  put_file(file, bytes);
  EXPECT_THROW(load_player_data_file(file, kSettings), SaveFileError);
}

}  // namespace
}  // namespace velmaro
