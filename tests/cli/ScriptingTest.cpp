// What a script gets: one exit status per kind of failure, the JSON of every
// subcommand (read back by Python's json module), values refused rather than
// changed, and text that arrives whole or is refused.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "support/DiskImages.h"

// Runs the command-line program as a script would, then checks its exit status, its two output
// streams and the bytes left on the drive. A test puts an MSDOS.SYS into a drive folder or a disk
// image, runs one command line after another, and reads JSON answers through Field, which hands
// them to a Python process. Runs within a test share one registry file, so later checks rest on
// what earlier runs wrote. The lock test also needs a second process, which LockHolder starts and
// ends.
extern char** environ;

namespace clitest {
namespace {

namespace fs = std::filesystem;

// The value of a Python expression over the document `d`, as JSON; "BAD"
// when the document is not JSON.
std::string Field(const std::string& document, const std::string& expression) {
    // Document and expression travel as sys.argv[1] and sys.argv[2], so neither needs quoting
    // inside the script. The result goes through json.dumps, so callers compare with JSON text:
    // True reads true, None reads null, and a string keeps its double quotes. An expression that
    // fails, say on an absent key, gives no value, and the comparison fails.
    const testsupport::Ran ran = testsupport::RunCommand({"python3", "-c",
                                                          "import json,sys\n"
                                                          "try: d=json.loads(sys.argv[1])\n"
                                                          "except ValueError: print('BAD'); sys.exit()\n"
                                                          "print(json.dumps(eval(sys.argv[2])))",
                                                          document, expression});
    std::string out = ran.out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Another program holding a lock on the image, as a running virtual machine
// does, until the object goes.
class LockHolder {
public:
    explicit LockHolder(const fs::path& image) {
        // The packed bytes are a struct flock as 64-bit Linux lays it out: a write lock from
        // offset 0 with length 0, which means to the end of the file, and process id 0, which
        // F_OFD_SETLK demands. The call does not wait: on a conflict it raises and "locked" is not
        // printed. The sleep keeps the descriptor, and so the lock, for at most 120 seconds.
        const std::string script =
            "import fcntl,os,struct,sys,time\n"
            "fd=os.open(sys.argv[1],os.O_RDWR)\n"
            "fcntl.fcntl(fd,fcntl.F_OFD_SETLK,struct.pack('hhqqi4x',fcntl.F_WRLCK,0,0,0,0))\n"
            "print('locked',flush=True)\n"
            "time.sleep(120)\n";
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // posix_spawn does not search PATH, hence the full path. argv points into these strings,
        // so the vector must be complete before the loop and outlive the spawn.
        std::vector<std::string> words{"/usr/bin/python3", "-c", script, image.string()};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        // A failed spawn puts pid_ back to -1, which the destructor skips. The parent then closes
        // its write end: were it left open, a child that died early would bring no end of file and
        // the read below would wait for ever.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        // The whole line, so that the child's writing is over before the
        // pipe closes (a write into a closed pipe would end it).
        std::string said;
        // "locked\n" is 7 characters. The loop ends there or at end of file, and a shorter text
        // leaves locked_ false.
        char c = 0;
        while (said.size() < 7 && ::read(pipeFds[0], &c, 1) == 1) said += c;
        locked_ = said == "locked\n";
        ::close(pipeFds[0]);
    }
    ~LockHolder() {
        // kill with -1 would signal every process this user may signal, so a child that never
        // started must be skipped. waitpid reaps the child and makes sure that its lock is gone
        // before the destructor returns.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    bool Locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

class ScriptingTest : public CliTest {
protected:
    // The sample MSDOS.SYS on a FAT16 disk image.
    testsupport::DiskImage& Image() {
        // Built at first use, so a test that needs only the drive folder makes no image. Later
        // calls in the same test get the same file, with whatever the runs have changed in it.
        if (!image_) {
            image_ = std::make_unique<testsupport::DiskImage>(testsupport::ImageKind::Fat16Disk);
            image_->Put("MSDOS.SYS", SampleMsdosSys(), kSystemAttributes);
        }
        return *image_;
    }
    CliOutcome OnImage(const fs::path& file, const std::vector<std::string>& words) const {
        std::vector<std::string> all{"--drive", "C=" + file.string(), "--registry", temp.RegistryFile().string()};
        all.insert(all.end(), words.begin(), words.end());
        return CliAlone(all);
    }

    std::unique_ptr<testsupport::DiskImage> image_;
};

// Every cause has its status, and with --json one document that names it.
TEST_F(ScriptingTest, EachCauseHasItsStatusAlsoInJson) {
    PutMsdosSys(SampleMsdosSys());
    const fs::path truncated = temp.Root() / "truncated.img";
    const fs::path blank = temp.Root() / "blank.img";
    {
        // One image is cut to its first 40 KiB, the other is 1 MiB of zero bytes. Each output
        // stream is a temporary, so its file is flushed and closed before a run opens it.
        std::ifstream whole(Image().File(), std::ios::binary);
        std::string head(40 * 1024, '\0');
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(truncated, std::ios::binary) << head;
        std::ofstream(blank, std::ios::binary) << std::string(1024 * 1024, '\0');
    }
    const std::string missing = (temp.Root() / "missing.img").string();
    struct Case {
        const char* name;
        std::vector<std::string> words;  // whole command line
        int status;
        // Empty where the wording is not pinned: a search for "" succeeds at position 0, so such a
        // row rests on its status.
        std::string said;  // in the error
    };
    const std::string drive = DriveOption();
    const std::string registry = temp.RegistryFile().string();
    // Status 1 is a refusal, 2 a malformed command line, 4 a drive or file that cannot be used.
    // "BootMenu" without an equals sign gives 2, while "Foo=1" gives 1, being well formed but
    // naming no option. Status 3, an image in use, is tested below with LockHolder.
    const std::vector<Case> cases = {
        {"done", {"--drive", drive, "--registry", registry, "show"}, 0, ""},
        {"refused value", {"--drive", drive, "--registry", registry, "set", "BootMenuDelay=45"}, 1, "0 to 30"},
        {"not an option", {"--drive", drive, "--registry", registry, "set", "Foo=1"}, 1, "no option Foo"},
        {"unanswered question", {"--drive", drive, "--registry", registry, "profile", "delete", "x"}, 1, ""},
        {"bad option", {"--drive", drive, "show", "--colour"}, 2, "--colour"},
        {"malformed assignment", {"--drive", drive, "set", "BootMenu"}, 2, "KEY=VALUE"},
        {"missing image", {"--drive", "C=" + missing, "show"}, 4, missing + " does not exist"},
        {"truncated image", {"--drive", "C=" + truncated.string(), "show"}, 4, truncated.string()},
        {"blank image", {"--drive", "C=" + blank.string(), "show"}, 4, blank.string()},
        {"no MSDOS.SYS", {"--drive", drive, "--boot-drive", "Z", "show"}, 4, "MSDOS.SYS (/MSDOS.SYS) does not exist"},
    };
    // A profile to delete, so that the question is asked.
    ASSERT_EQ(Cli({"profile", "save", "x"}).status, 0);
    // Each row runs twice, as text and then with --json, against the same drive and registry, so
    // the first run must leave the second the same starting point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOutcome text = CliAlone(c.words);
        EXPECT_EQ(text.status, c.status) << text.err;
        EXPECT_NE(text.err.find(c.said), std::string::npos) << text.err;
        std::vector<std::string> words = c.words;
        words.push_back("--json");
        const CliOutcome json = CliAlone(words);
        EXPECT_EQ(json.status, c.status) << json.err;
        if (c.status == 0) {
            EXPECT_EQ(Field(json.out, "d['drive']"), "\"C\"");
            continue;
        }
        EXPECT_EQ(Field(json.out, "d['status']"), std::to_string(c.status)) << json.out;
        // sorted over a dict gives its keys, so a third key in the error document would fail here.
        EXPECT_EQ(Field(json.out, "sorted(d)"), "[\"error\", \"status\"]") << json.out;
        EXPECT_NE(Field(json.out, "d['error']").find(c.said), std::string::npos) << json.out;
    }
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
}

TEST_F(ScriptingTest, ALockedImageIsInUseAndKeptForEverySubcommand) {
    // Should the file be absent, the last check still fails, because an empty optional does not
    // equal the string "".
    const std::string before = Image().Bytes("MSDOS.SYS").value_or("");
    LockHolder lock(Image().File());
    ASSERT_TRUE(lock.Locked());
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"show"}, {"set", "BootMenu=1"}, {"defaults"}, {"show", "--json"}}) {
        SCOPED_TRACE(words.front());
        const CliOutcome outcome = OnImage(Image().File(), words);
        EXPECT_EQ(outcome.status, 3) << outcome.err;
        EXPECT_NE(outcome.err.find("in use by another program"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(Field(OnImage(Image().File(), {"--json", "show"}).out, "d['status']"), "3");
    EXPECT_EQ(Image().Bytes("MSDOS.SYS"), before);
}

TEST_F(ScriptingTest, ShowNamesTheDriveAndGivesNumbers) {
    PutMsdosSys(SampleMsdosSys());
    const std::string folder = Cli({"show", "--json"}).out;
    const std::string image = OnImage(Image().File(), {"show", "--json"}).out;
    struct Expect {
        std::string expression, folder, image;
    };
    // Expected values are JSON text in C++ literals, so a backslash is escaped twice: four in the
    // source are two in the JSON and one in C:\WINDOWS. Numbers stand without quotes, which tells
    // 10 from the string "10".
    const std::vector<Expect> fields = {
        {"d['drive']", "\"C\"", "\"C\""},
        {"d['path']", "\"" + temp.DriveFolder('C').string() + "\"", "\"" + Image().File().string() + "\""},
        {"d['partition']", "null", "1"},
        {"d['format']", "\"folder\"", "\"mbr\""},
        {"d['options']['BootMenu']", "0", "0"},
        {"d['options']['BootMenuDelay']", "10", "10"},
        {"d['options']['BootMenuDefault']", "1", "1"},
        {"len(d['options'])", "16", "16"},
        {"d['paths']['WinDir']", "\"C:\\\\WINDOWS\"", "\"C:\\\\WINDOWS\""},
    };
    for (const Expect& e : fields) {
        SCOPED_TRACE(e.expression);
        EXPECT_EQ(Field(folder, e.expression), e.folder) << folder;
        EXPECT_EQ(Field(image, e.expression), e.image) << image;
    }
    // A Startup-menu entry that is no whole number is the text the file holds.
    PutMsdosSys("[Options]\r\nBootMenuDefault=two\r\n[Paths]\r\nWinDir=C:\\W\x1b[2J\r\n");
    const std::string odd = Cli({"show", "--json"}).out;
    EXPECT_EQ(Field(odd, "d['options']['BootMenuDefault']"), "\"two\"") << odd;
    EXPECT_EQ(Field(odd, "d['paths']['WinDir']"), "\"C:\\\\W\\u001b[2J\"") << odd;
}

TEST_F(ScriptingTest, WritingSubcommandsSayWhetherTheyChangedTheFile) {
    PutMsdosSys(SampleMsdosSys());
    const std::string first = Cli({"--json", "set", "BootMenu=1"}).out;
    EXPECT_EQ(Field(first, "[d['changed'], d['before']['BootMenu'], d['after']['BootMenu']]"), "[true, 0, 1]") << first;
    // The file it replaced is the drive's original, entry 1 of its history.
    EXPECT_EQ(Field(first, "[d['history_entry']['number'], d['history_entry']['file'].endswith('MSDOS.BAK')]"),
              "[1, true]")
        << first;
    const std::string written = FileBytes("MSDOS.SYS").value_or("");
    const std::string again = Cli({"--json", "set", "BootMenu=1"}).out;
    EXPECT_EQ(Field(again, "[d['changed'], d['after']['BootMenu'], d['history_entry']]"), "[false, 1, null]") << again;
    EXPECT_EQ(FileBytes("MSDOS.SYS"), written);
    // A dry run reports the planned value in would_be, while after still gives what the file
    // holds: Logo stays 1.
    const std::string dry = Cli({"--json", "set", "--dry-run", "Logo=0"}).out;
    EXPECT_EQ(Field(dry, "[d['changed'], d['would_write'], d['would_be']['Logo'], d['after']['Logo']]"),
              "[false, true, 0, 1]")
        << dry;
    const std::string defaults = Cli({"--json", "defaults"}).out;
    EXPECT_EQ(Field(defaults, "[d['changed'], d['before']['BootMenu'], d['after']['BootMenu']]"), "[true, 1, 0]")
        << defaults;
    // Number 2 follows 1 directly, so neither the repeated set nor the dry run added an entry.
    EXPECT_EQ(Field(defaults, "d['history_entry']['number']"), "2") << defaults;
    ASSERT_EQ(Cli({"profile", "save", "Menu"}).status, 0);
    const std::string list = Cli({"--json", "profile", "list"}).out;
    EXPECT_EQ(Field(list, "d['profiles']"), "[\"Menu\"]") << list;
    const std::string report = Cli({"--json", "profile", "show", "Menu"}).out;
    EXPECT_EQ(Field(report, "[d['profile'], len(d['report']) > 0]"), "[\"Menu\", true]") << report;
    const std::string load = Cli({"--json", "profile", "load", "Menu"}).out;
    // Whether this load changes the file is left open: only the type of the answer is pinned.
    EXPECT_EQ(Field(load, "[type(d['changed']).__name__, d['profile'], len(d['after'])]"), "[\"bool\", \"Menu\", 16]")
        << load;
    const std::string deleted = Cli({"--json", "--yes", "profile", "delete", "Menu"}).out;
    EXPECT_EQ(Field(deleted, "d['deleted']"), "\"Menu\"") << deleted;
}

TEST_F(ScriptingTest, AValueOutOfRangeIsRefusedUnlessClampIsAsked) {
    struct Case {
        const char* assignment;
        const char* refusal;  // without --clamp
        const char* written;  // with it
    };
    const std::vector<Case> cases = {
        {"BootMenuDelay=45", "BootMenuDelay=45: the field takes 0 to 30 seconds; --clamp holds it to 30",
         "BootMenuDelay=30"},
        {"BootMenuDelay=-1", "the field takes 0 to 30 seconds; --clamp holds it to 0", "BootMenuDelay=0"},
        {"BootDelay=100", "the field takes 0 to 99 seconds", "BootDelay=99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // The row before ended with a clamped write, so each row starts from the sample again.
        PutMsdosSys(SampleMsdosSys());
        const CliOutcome refused = Cli({"set", c.assignment});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
        EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
        const CliOutcome clamped = Cli({"set", "--clamp", c.assignment});
        EXPECT_EQ(clamped.status, 0) << clamped.err;
        EXPECT_NE(clamped.err.find("was held to"), std::string::npos) << clamped.err;
        // Searched with both line breaks, so that a longer key or value cannot match in part.
        EXPECT_NE(FileBytes("MSDOS.SYS").value_or("").find(std::string("\r\n") + c.written + "\r\n"),
                  std::string::npos);
    }
}

// Names and values from the command line arrive whole or are refused; text
// of a file or the registry never reaches the terminal raw.
TEST_F(ScriptingTest, TextArrivesWholeOrIsRefused) {
    PutMsdosSys(SampleMsdosSys());
    struct Case {
        const char* name;
        std::vector<std::string> words;
        const char* said;
    };
    // The bytes e2 98 83 carry the bits 2, 18 and 03 (hex), that is 2000 + 600 + 3 = U+2603, valid
    // UTF-8 but outside the code page. The \xff byte occurs in no valid UTF-8 text.
    const std::vector<Case> refused = {
        {"not UTF-8",
         {"profile", "save",
          "bad\xff"
          "utf"},
         "it is not valid UTF-8 text"},
        {"no place in the code page", {"profile", "save", "snow \xe2\x98\x83"}, "U+2603, which Windows-1252 cannot"},
        {"a line break", {"profile", "save", "two\nlines"}, "this one holds a line break"},
        {"a value not UTF-8", {"set", "BootMenu=1\xff"}, "it is not valid UTF-8 text"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const CliOutcome outcome = Cli(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
    }
    // An empty list shows that no refused name was stored in a shortened or altered form either.
    EXPECT_EQ(Cli({"profile", "list"}).out, "");
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());

    // Trimmed the same way on save, show, load and delete; a character of
    // the code page is kept.
    ASSERT_EQ(Cli({"profile", "save", "  Caf\xc3\xa9  "}).status, 0);
    EXPECT_EQ(Cli({"profile", "list"}).out, "Caf\xc3\xa9\n");
    // The spaces stand elsewhere in each command, so these succeed only if every subcommand trims
    // the name before it looks it up.
    EXPECT_EQ(Cli({"profile", "show", " Caf\xc3\xa9"}).status, 0);
    EXPECT_EQ(Cli({"profile", "load", "Caf\xc3\xa9 "}).status, 0);
    EXPECT_EQ(Cli({"--yes", "profile", "delete", "  Caf\xc3\xa9"}).status, 0);

    // Control bytes and a NUL of the file are shown as escapes, the warning whole.
    using namespace std::string_literals;
    // The s suffix gives the string its full length; a plain literal would end at the NUL after
    // BootGUI=1 and lose the [Paths] section.
    PutMsdosSys("[Options]\r\nLogo=\x1b]0;x\x07\r\nBootGUI=1\0zz\r\n[Paths]\r\nWinDir=C:\\W\x1b[2J\r\n"s);
    const CliOutcome shown = Cli({"show"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("WinDir=C:\\W\\x1b[2J\n"), std::string::npos) << shown.out;
    for (const std::string& stream : {shown.out, shown.err}) {
        EXPECT_EQ(stream.find('\x1b'), std::string::npos) << stream;
        EXPECT_EQ(stream.find('\x07'), std::string::npos) << stream;
        EXPECT_EQ(stream.find('\0'), std::string::npos) << stream;
    }
    EXPECT_NE(shown.err.find("\\x1b]0;x\\x07"), std::string::npos) << shown.err;
    // The zz after \x00 shows that the value was not cut at the NUL.
    EXPECT_NE(shown.err.find("\"BootGUI\" holds \"1\\x00zz\" (default \"1\")"), std::string::npos) << shown.err;

    // A registry's text quoted in a message: escaped on the terminal, and as
    // JSON escapes it in the JSON.
    ASSERT_EQ(Cli({"profile", "save",
                   "a\x1b"
                   "b"})
                  .status,
              0);
    // Only this name is listed, since the one before was deleted. The literal above is split
    // because b is a hex digit and would otherwise join the \x1b escape.
    const CliOutcome listed = Cli({"profile", "list"});
    EXPECT_EQ(listed.out, "a\\x1bb\n");
    const CliOutcome missing = Cli({"--json", "profile", "delete", "other"});
    EXPECT_NE(missing.err.find("the profiles are \"a\\x1bb\""), std::string::npos) << missing.err;
    EXPECT_NE(Field(missing.out, "d['error']").find("\\u001bb"), std::string::npos) << missing.out;
    EXPECT_EQ(Field(Cli({"--json", "profile", "list"}).out, "d['profiles']"), "[\"a\\u001bb\"]");
}

}  // namespace
}  // namespace clitest
