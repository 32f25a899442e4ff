// A run ended by SIGINT or SIGTERM leaves no temporary file behind: the copy of
// standard input a merge or a barcode's data file reads, the serial data a merge
// generates. The program runs as a user starts it, with its temporary folder its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/file_limits.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class QuoxEndedRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_ended_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/label_template.svg", dir_ / "card.svg");
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/serial_template.svg", dir_ / "serial.svg");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string p(const std::string& name) const { return (dir_ / name).string(); }

  // Starts quox with `args`, its standard input the read end of a pipe whose write end
  // is `*input`, its temporary folder tmp/ here.
  pid_t start(const std::vector<std::string>& args, int* input) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMPDIR=", 7) && std::strncmp(*e, "HOME=", 5) && std::strncmp(*e, "XDG_CONFIG_HOME=", 16))
        env.push_back(*e);
    env.push_back("TMPDIR=" + p("tmp"));
    env.push_back("HOME=" + dir_.string());
    env.push_back("XDG_CONFIG_HOME=" + p("config"));
    env.push_back("QUOX_PLUGIN_DIR=" + (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string());
    std::vector<std::string> line = {QUOX_EXECUTABLE};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : line) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, p("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, QUOX_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    *input = fds[1];
    return pid;
  }

  // Waits until the run has made a temporary file (or ended); false when it ended first.
  // The wait has a bound only so that a broken run cannot hang the tests.
  bool madeTemporaryFile(pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
      if (!quox::testing_support::folderNames(p("tmp")).empty()) return true;
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  fs::path dir_;
};

TEST_F(QuoxEndedRuns, ACopyOfStandardInputIsRemovedWhenASignalEndsTheRun) {
  const struct {
    std::vector<std::string> line;
    int signal;
  } cases[] = {
      {{"merge", p("card.svg"), "--data", "-", "-o", p("o.svg")}, SIGTERM},
      {{"merge", p("card.svg"), "--data", "-", "-o", p("o.svg")}, SIGINT},
      {{"barcode", "qr", "--data-file", "-", "-o", p("o.svg")}, SIGTERM},
      {{"barcode", "qr", "--data-file", "-", "-o", p("o.svg")}, SIGINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line[0] + " " + strsignal(c.signal));
    int input = -1;
    const pid_t pid = start(c.line, &input);
    ASSERT_GT(pid, 0);
    // Some of the input, then none: the run copies what came and waits for the rest.
    ASSERT_EQ(::write(input, "n1\tc\t\tG\t\n", 9), 9);
    const bool made = madeTemporaryFile(pid);
    ::kill(pid, c.signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(input);
    EXPECT_TRUE(made) << "the run ended before it copied its input";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_TRUE(quox::testing_support::folderNames(p("tmp")).empty());
    EXPECT_FALSE(fs::exists(p("o.svg")));
  }
}

TEST_F(QuoxEndedRuns, TheGeneratedSerialDataIsRemovedWhenASignalEndsTheRun) {
  int input = -1;
  // Serial numbers enough that the run is still going when its data file is made.
  const pid_t pid = start({"merge", p("serial.svg"), "--serial", "--count", "2000000", "--serial-start", "490123400001",
                           "--columns", "2", "--rows", "2", "-o", p("o.svg")},
                          &input);
  ASSERT_GT(pid, 0);
  ::close(input);
  madeTemporaryFile(pid);
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(quox::testing_support::folderNames(p("tmp")).empty());
}

}  // namespace
