/*
 * Builds the text of a new MSDOS.SYS from a set of values and words the outcome of a write that
 * failed. WriteMsdosSys takes the present file's bytes, lets MsdosSysLines turn them and the
 * values into lines, and passes both to ReplaceMsdosSys, which does the work on the drive.
 * BuildMsdosSysLines gets product name, version and time as arguments, so its layout depends on
 * nothing but its input.
 */
#include "msdossys/MsdosSysFile.h"

#include <cstdio>

#include "msdossys/History.h"
#include "toolkit/ClassicNumbers.h"
#include "platform/base/Encoding.h"
#include "platform/system/Platform.h"

namespace msdossys {

namespace {

// A value never holds a line break: the file keeps its layout whatever
// reaches the writer.
std::string KeyLine(const MsdosSysValues& values, const char* key) {
    const std::string& value = values[key];
    // The cut comes before the trim, so "C:\WIN \r\nX=1" becomes "C:\WIN"; without a break
    // find_first_of gives npos and the whole value stays.
    return std::string(key) + "=" + platform::Utf8ToAnsi(tk::Trim(value.substr(0, value.find_first_of("\r\n"))));
}

std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string FourDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

std::string DateText(const platform::LocalTime& when) {
    return TwoDigits(when.month) + "-" + TwoDigits(when.day) + "-" + FourDigits(when.year);
}

std::string TimeText(const platform::LocalTime& when) {
    return TwoDigits(when.hour) + ":" + TwoDigits(when.minute) + ":" + TwoDigits(when.second);
}

// The trailer keeps the file above the 1024 bytes that MSDOS.SYS must have.
void AppendFiller(std::vector<std::string>& lines) {
    // 'a' to 's' makes 19 lines of 71 characters; with CR LF that is 19 * 73 = 1387 bytes, above
    // 1024 whatever the values are.
    for (char last = 'a'; last <= 's'; ++last) lines.push_back(";" + std::string(69, 'x') + last);
}

}  // namespace

// An empty name gives the root itself, "C:\", which FinishInterruptedWrite asks for.
std::string RootPath(char drive, const char* name) { return std::string(1, drive) + ":\\" + name; }
std::string MsdosSysPath(char drive) { return RootPath(drive, "MSDOS.SYS"); }
std::string MsdosOldPath(char drive) { return RootPath(drive, "MSDOS.OLD"); }

std::string LeftAfterFailure(const WriteFailure& failure, const std::string& sys, const std::string& old) {
    if (failure.replaced) return sys + " holds the new settings, but they may not yet be safely on the disk.";
    if (failure.changedMeanwhile)
        return sys + " does not hold the new settings: another program changed it during the write." +
               (failure.oldHoldsPrevious ? " " + old + " holds its previous settings." : std::string());
    // Reached only when neither flag is set, so MSDOS.SYS was not replaced; what remains to tell
    // is whether MSDOS.OLD could be put back.
    std::string text = sys + " still holds its previous settings.";
    if (!failure.oldNotRestored.empty())
        text += "\r\n\r\n" + failure.oldNotRestored + ", so " + old + " now holds a copy of " + sys + ".";
    return text;
}

std::vector<std::string> MsdosSysLines(const platform::Platform& platform, const MsdosSysValues& values,
                                       const std::string& appVersion, const std::string* previous) {
    return BuildMsdosSysLines(values, platform.ProductName(), appVersion, platform.Now(),
                              previous != nullptr ? OtherKeysOf(*previous) : OtherKeys{});
}

// The file is read once, for the keys to keep and as MSDOS.OLD.
WriteOutcome WriteMsdosSys(platform::Platform& platform, char drive, const MsdosSysValues& values,
                           const std::string& appVersion, const std::string* current) {
    // Declared outside the condition because `current` may point into it and must stay valid until
    // ReplaceMsdosSys returns.
    std::optional<std::string> read;
    if (current == nullptr && (read = platform.Files().ReadAll(MsdosSysPath(drive)))) current = &*read;
    return ReplaceMsdosSys(platform.Files(), drive, MsdosSysLines(platform, values, appVersion, current), current,
                           KeepInHistory(platform, drive, "Apply"));
}

std::vector<std::string> BuildMsdosSysLines(const MsdosSysValues& values, const std::string& productName,
                                            const std::string& appVersion, const platform::LocalTime& when,
                                            const OtherKeys& other) {
    std::vector<std::string> lines;
    // 28 fixed lines and 19 keys make the 47; each other section is counted as two lines, and a
    // longer one just lets the vector grow.
    lines.reserve(47 + other.options.size() + other.paths.size() + 2 * other.sections.size());
    const auto append = [&lines](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    lines.push_back("[Options]");
    for (std::size_t index : kWriterOrder) lines.push_back(KeyLine(values, kOptions[index].key));
    // Other keys go in as they are, neither trimmed nor converted, and before the next header,
    // since a key belongs to the section above it.
    append(other.options);
    lines.push_back("");
    lines.push_back("[Paths]");
    for (const char* key : kPathKeys) lines.push_back(KeyLine(values, key));
    append(other.paths);
    for (const std::vector<std::string>& section : other.sections) {
        lines.push_back("");
        append(section);
    }
    lines.push_back("");
    lines.push_back(";");
    // Converted as a whole because the product name and version come in as UTF-8, while KeyLine
    // has already converted its own lines.
    lines.push_back(platform::Utf8ToAnsi(";Last updated by " + productName + " Version " + appVersion + " on " +
                                         DateText(when) + " at " + TimeText(when)));
    lines.push_back(";");
    lines.push_back(";The following lines are required for compatibility with other programs.");
    lines.push_back(";Do not remove them (MSDOS.SYS needs to be >1024 bytes).");
    AppendFiller(lines);
    return lines;
}

}  // namespace msdossys
