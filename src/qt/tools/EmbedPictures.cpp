// Build step: turns PNG pictures into a header of their decoded pixels, so
// that the program shows its icon without a PNG decoder at start. The PNG
// files stay the source; the package installs them as they are.
//
//   tarvik_embed_pictures OUTPUT.h NAME FILE.png...
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>
#include <cstdio>

namespace {

bool Embed(QTextStream& out, const QString& file, int index, QString& table, const QString& name) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    // The formats whose scan lines are whole 32-bit pixels.
    if (image.isNull() || image.width() != image.height() || image.depth() != 32) {
        std::fprintf(stderr, "tarvik_embed_pictures: %s is not a square 32-bit PNG picture\n", qPrintable(file));
        return false;
    }
    out << "inline constexpr std::uint32_t kPixels" << index << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out << ((x % 8) == 0 ? "\n    " : " ") << "0x" << QString::number(line[x], 16).rightJustified(8, '0')
                << ",";
        }
    }
    out << "\n};\n";
    table += QStringLiteral("    {\"%1\", %2, %3, kPixels%4},\n")
                 .arg(name)
                 .arg(image.width())
                 .arg(int(image.format()))
                 .arg(index);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tarvik_embed_pictures OUTPUT.h NAME FILE.png...\n");
        return 2;
    }
    QString text, table;
    QTextStream out(&text);
    out << "// Made by tarvik_embed_pictures from the PNG pictures; not to be edited.\n"
           "#pragma once\n#include <cstdint>\n\nnamespace qtui::compiled {\n\n"
           "struct Picture {\n    const char* name;\n    int size;\n    int format;  // QImage::Format\n"
           "    const std::uint32_t* pixels;\n};\n\n";
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        if (!Embed(out, QString::fromLocal8Bit(argv[i]), i - 3, table, name)) return 1;
    }
    out << "\ninline constexpr Picture kPictures[] = {\n" << table << "};\n\n}  // namespace qtui::compiled\n";
    out.flush();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "tarvik_embed_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
