// A drive tarvik95 cannot use is told in a message box as well as on
// standard error: started from the desktop, nobody sees a terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "support/DiskImages.h"
#include "support/TempDrive.h"
#include "tarvik95/StartUp.h"

namespace qttest {
namespace {

TEST(StartRefusal, AnImageThatCannotBeOpenedIsToldInABox) {
    testsupport::TempDrive temp;
    const std::string image = (temp.Root() / "win95.qcow2").string();
    testsupport::WriteForeignImage(image, "QCOW2");
    std::string shown;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, answer);
            return;
        }
        shown = box->text().toStdString();
        box->accept();
    };
    QTimer::singleShot(0, answer);
    std::vector<std::string> words{"tarvik95", "--open", image};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    EXPECT_EQ(2, qtui::RunTarvik95(static_cast<int>(words.size()), argv.data()));
    EXPECT_NE(shown.find("--drive C=" + image + ": the QCOW2 disk image could not be opened by qemu-storage-daemon"),
              std::string::npos)
        << shown;
}

}  // namespace
}  // namespace qttest
