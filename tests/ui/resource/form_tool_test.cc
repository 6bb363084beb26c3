// form_tool as the build runs it: build, print and build the print again, the C++ array
// output, and a failing build that names file and line and leaves no output. The tool is
// looked up beside the test programs in the same build tree.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/resource/resource_fixture.h"

namespace quillan::ui {
namespace {

namespace fs = std::filesystem;

class FormToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = QUILLAN_FORM_TOOL_PATH;
    // Per test and process: ctest may run tests of several build trees at once.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("form_tool_" + test + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool; returns its exit code, with standard output and error kept.
  int Run(const std::string& arguments) {
    const std::string command = "'" + tool_.string() + "' " + arguments + " >'" +
                                (dir_ / "stdout").string() + "' 2>'" + (dir_ / "stderr").string() +
                                "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() { return testing::ReadText(dir_ / "stdout"); }
  std::string Err() { return testing::ReadText(dir_ / "stderr"); }
  std::string Path(const char* name) { return "'" + (dir_ / name).string() + "'"; }

  fs::path tool_;
  fs::path dir_;
};

TEST_F(FormToolTest, BuildPrintAndBuildThePrint) {
  // The description away from its icon: the icon is found through -I.
  fs::copy_file(testing::TestDataDir() / "sample.form", dir_ / "sample.form");
  const std::string include = "-I '" + testing::TestDataDir().string() + "'";
  ASSERT_EQ(Run("build " + include + " " + Path("sample.form") + " " + Path("form.bin")), 0)
      << Err();
  const testing::Bytes built = testing::ReadBytes(dir_ / "form.bin");
  EXPECT_EQ(built, WriteFormResource(testing::SampleForm()));

  ASSERT_EQ(Run("print " + Path("form.bin")), 0) << Err();
  std::ofstream(dir_ / "printed.form") << Out();
  ASSERT_EQ(Run("build " + Path("printed.form") + " " + Path("again.bin")), 0) << Err();
  EXPECT_EQ(testing::ReadBytes(dir_ / "again.bin"), built);

  ASSERT_EQ(Run("build --c-array kFormResource " + Path("printed.form") + " " + Path("form.cc")), 0)
      << Err();
  const std::string source = testing::ReadText(dir_ / "form.cc");
  EXPECT_NE(source.find("namespace quillan::app {"), std::string::npos);
  EXPECT_NE(source.find("extern const unsigned char kFormResource[];"), std::string::npos);
  EXPECT_NE(source.find("extern const std::size_t kFormResource_size;"), std::string::npos);
  EXPECT_NE(source.find("const unsigned char kFormResource[] = {\n    0x08, 0x00, 0x00, 0x00,"),
            std::string::npos);
  EXPECT_EQ(static_cast<std::size_t>(std::count(source.begin(), source.end(), ',')), built.size());
}

TEST_F(FormToolTest, FailuresNameTheirPlaceAndWriteNothing) {
  std::ofstream(dir_ / "bad.form") << "[window 1]\n[unit 0x06010000 window]\nbogus = 1\n";
  EXPECT_EQ(Run("build " + Path("bad.form") + " " + Path("bad.bin")), 1);
  EXPECT_NE(Err().find("bad.form:3: unknown key 'bogus'"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(dir_ / "bad.bin"));
  EXPECT_FALSE(fs::exists(dir_ / "bad.bin.tmp"));

  std::ofstream(dir_ / "cut.bin", std::ios::binary) << std::string("\x08\0\0\0\x01", 5);
  EXPECT_EQ(Run("print " + Path("cut.bin")), 1);
  EXPECT_NE(Err().find("cut.bin: byte 4: window id table of 8 bytes runs past the end"),
            std::string::npos)
      << Err();

  EXPECT_EQ(Run("build only-one-file"), 1);
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(Out().find("form_tool build"), std::string::npos);
}

}  // namespace
}  // namespace quillan::ui
