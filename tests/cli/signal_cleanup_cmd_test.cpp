// A run ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT leaves no temporary file behind:
// the copy of standard input a merge or a barcode's data file reads, the serial data a
// merge generates, the hidden partial output beside the output, whose old file stays
// whole. What a SIGKILL leaves, the next run writing there removes, and never what a
// live run is writing. The program runs as a user starts it, with its temporary folder
// its own; a run is stopped where it would lose the file by a FIFO it waits on.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/labels.tsv", dir_ / "labels.tsv");
    // SIGQUIT ends a run with a core dump; the tests need none.
    struct rlimit none{0, 0};
    ::getrlimit(RLIMIT_CORE, &coreLimit_);
    none.rlim_max = coreLimit_.rlim_max;
    ::setrlimit(RLIMIT_CORE, &none);
  }
  void TearDown() override {
    ::setrlimit(RLIMIT_CORE, &coreLimit_);
    fs::remove_all(dir_);
  }
  std::string p(const std::string& name) const { return (dir_ / name).string(); }

  // Starts quox with `args`, its standard input the read end of a pipe whose write end
  // is `*input`, its temporary folder tmp/ here; with `pauseFifo`, the output o.svg waits
  // on that FIFO before it is put in place.
  pid_t start(const std::vector<std::string>& args, int* input, const std::string& pauseFifo = "") {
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
    if (!pauseFifo.empty()) {
      env.push_back("QUOX_WRITE_PAUSE_FIFO=" + pauseFifo);
      env.push_back("QUOX_WRITE_PAUSE_TARGET=" + p("o.svg"));
    }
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

  // Starts a run that writes o.svg and stops it where the written file is about to
  // replace o.svg: `*gate` is then the FIFO open for writing, and closing it lets the
  // run go on.
  pid_t startPausedBeforeReplacing(const std::vector<std::string>& args, const std::string& fifo, int* gate) {
    if (!fs::exists(fifo) && ::mkfifo(fifo.c_str(), 0600) != 0) return -1;
    int input = -1;
    const pid_t pid = start(args, &input, fifo);
    ::close(input);
    // The FIFO opens for writing once the run has opened it for reading: it is then at
    // the moment that would lose the output. A run that ends first never gets there; the
    // wait has a bound only so that a broken run cannot hang the tests.
    *gate = -1;
    for (int i = 0; pid > 0 && i < 30000; ++i) {
      *gate = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (*gate >= 0) {
        ::fcntl(*gate, F_SETFL, 0);
        return pid;
      }
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pid;
  }

  // The hidden files of the folder (temporary files beside an output), the home's
  // font-list cache aside.
  std::vector<std::string> hiddenFiles() const {
    std::vector<std::string> names;
    for (const std::string& name : quox::testing_support::folderNames(dir_.string()))
      if (name[0] == '.' && name != ".cache") names.push_back(name);
    return names;
  }

  static std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  struct rlimit coreLimit_{};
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
      // A closed terminal and the quit key alike.
      {{"merge", p("card.svg"), "--data", "-", "-o", p("o.svg")}, SIGHUP},
      {{"merge", p("card.svg"), "--data", "-", "-o", p("o.svg")}, SIGQUIT},
      {{"barcode", "qr", "--data-file", "-", "-o", p("o.svg")}, SIGHUP},
      {{"barcode", "qr", "--data-file", "-", "-o", p("o.svg")}, SIGQUIT},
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
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    int input = -1;
    // Serial numbers enough that the run is still going when its data file is made.
    const pid_t pid = start({"merge", p("serial.svg"), "--serial", "--count", "2000000", "--serial-start",
                             "490123400001", "--columns", "2", "--rows", "2", "-o", p("o.svg")},
                            &input);
    ASSERT_GT(pid, 0);
    ::close(input);
    madeTemporaryFile(pid);
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(quox::testing_support::folderNames(p("tmp")).empty());
  }
}

TEST_F(QuoxEndedRuns, ASignalWhileTheOutputIsWrittenKeepsTheOldOutputWhole) {
  const std::string old = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
  const struct {
    std::vector<std::string> line;
    int signal;
  } cases[] = {
      // A merge's SVG: SIGINT no longer stops it between records, so it ends the program.
      {{"merge", p("card.svg"), "--data", p("labels.tsv"), "--columns", "2", "--rows", "2", "-o", p("o.svg")}, SIGINT},
      {{"merge", p("card.svg"), "--data", p("labels.tsv"), "--columns", "2", "--rows", "2", "-o", p("o.svg")}, SIGTERM},
      {{"merge", p("card.svg"), "--data", p("labels.tsv"), "--columns", "2", "--rows", "2", "-o", p("o.svg")}, SIGHUP},
      {{"merge", p("card.svg"), "--data", p("labels.tsv"), "--columns", "2", "--rows", "2", "-o", p("o.svg")}, SIGQUIT},
      {{"barcode", "jan13", "490123456789", "-o", p("o.svg")}, SIGHUP},
      {{"barcode", "jan13", "490123456789", "-o", p("o.svg")}, SIGQUIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line[0] + " " + strsignal(c.signal));
    std::ofstream(p("o.svg"), std::ios::binary) << old;
    int gate = -1;
    const pid_t pid = startPausedBeforeReplacing(c.line, p("gate"), &gate);
    ASSERT_GT(pid, 0) << "the run ended before it put its output in place";
    ASSERT_GE(gate, 0);
    EXPECT_EQ(hiddenFiles().size(), 1u) << "the run is not writing its output";
    ::kill(pid, c.signal);
    ::close(gate);  // a run that took no notice of the signal would now replace the output
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(bytesOf(p("o.svg")), old);
    EXPECT_TRUE(hiddenFiles().empty()) << hiddenFiles()[0];
  }
}

TEST_F(QuoxEndedRuns, TheNextRunRemovesWhatAKilledRunLeftButNotALiveRunsFile) {
  // The images the records name are not copied: they are skipped, and the run does not fail for them.
  const std::vector<std::string> merge = {"merge", p("card.svg"), "--data", p("labels.tsv"), "--columns", "2",
                                          "--rows", "2", "--skip-bad", "-o", p("o.svg")};
  // A run killed where it had written its output beside the old one leaves it there.
  int gate = -1;
  pid_t pid = startPausedBeforeReplacing(merge, p("gate"), &gate);
  ASSERT_GT(pid, 0);
  ASSERT_GE(gate, 0);
  ::kill(pid, SIGKILL);
  ::close(gate);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const std::vector<std::string> left = hiddenFiles();
  ASSERT_EQ(left.size(), 1u);
  // The next run writing the same output removes it; stopped where it has written its
  // own, that one alone is there.
  pid = startPausedBeforeReplacing(merge, p("gate"), &gate);
  ASSERT_GT(pid, 0);
  ASSERT_GE(gate, 0);
  const std::vector<std::string> live = hiddenFiles();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_NE(live[0], left[0]);
  // Another run writing there meanwhile leaves the live run's file alone.
  int input = -1;
  const pid_t next = start(merge, &input);
  ::close(input);
  ASSERT_EQ(::waitpid(next, &status, 0), next);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << bytesOf(p("err.txt"));
  EXPECT_EQ(hiddenFiles(), live);
  ::close(gate);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(hiddenFiles().empty());
}

}  // namespace
