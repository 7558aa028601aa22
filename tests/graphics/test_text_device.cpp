// The text-file device: bytes as given, CR LF line ends, reopening, errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "graphics/TextDevices.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, named by process id and test name, so that tests running at
// the same time do not share files.
class TextFileDevice : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fp_textdev_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // Opened in binary mode so that CR LF and the code page bytes are compared exactly as they are
    // on disk.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
};

TEST_F(TextFileDevice, WritesBytesWithCrLfBetweenBeginAndEndDraw) {
    auto device = std::make_unique<TTextFileDevice>();
    EXPECT_EQ(device->GetFileName(), "");
    // With no file set the text is dropped without an error; the later check of the file shows
    // that it was not kept for writing afterwards.
    device->Write("ignored while closed");
    device->SetFileName(path("out.txt"));
    EXPECT_EQ(device->GetFileName(), path("out.txt"));
    device->BeginDraw();
    device->Write("a");
    device->Write("b");
    device->WriteLine("c");
    // Code page 852 bytes (Č, ř) pass unchanged.
    device->WriteLine(std::string("\xAC\xFD", 2));
    EXPECT_EQ(read(path("out.txt")), "abc\r\n\xAC\xFD\r\n");  // flushed as written
    // EndDraw closes the file and clears the name, so the line written next has nowhere to go and
    // the content stays the same.
    device->EndDraw();
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->GetFileName(), "");
    device->WriteLine("after EndDraw");
    EXPECT_EQ(read(path("out.txt")), "abc\r\n\xAC\xFD\r\n");
}

TEST_F(TextFileDevice, SecondFileNameClosesTheFirstAndStartsEmpty) {
    { std::ofstream(path("b.txt")) << "old content"; }
    auto device = std::make_unique<TTextFileDevice>();
    device->SetFileName(path("a.txt"));
    device->WriteLine("first");
    // Setting another name needs no EndDraw: it closes a.txt and creates b.txt anew, dropping the
    // old content before anything is written.
    device->SetFileName(path("b.txt"));
    EXPECT_EQ(read(path("b.txt")), "");
    device->Write("second");
    device.reset();  // destruction closes the file
    EXPECT_EQ(read(path("a.txt")), "first\r\n");
    EXPECT_EQ(read(path("b.txt")), "second");
}

TEST_F(TextFileDevice, FailureToCreateRaisesNamingTheFile) {
    TTextFileDevice device;
    // The parent directories do not exist, so the file cannot be created. The error text must
    // contain the full path, and the device must stay closed.
    const std::string bad = path("missing/dir/x.txt");
    try {
        device.SetFileName(bad);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
    EXPECT_FALSE(device.IsOpen());
    // The published property goes through the same setter.
    EXPECT_THROW(device.SetFileName(path("")), EInOutError);
}

TEST_F(TextFileDevice, WriteErrorRaises) {
    // /dev/full is a Linux device that can be opened but fails on write with "no space left". The
    // error is seen in WriteLine itself because the text is flushed at once.
    if (!fs::exists("/dev/full")) GTEST_SKIP();
    TTextFileDevice device;
    device.SetFileName("/dev/full");
    EXPECT_THROW(device.WriteLine("x"), EInOutError);
}

}  // namespace
