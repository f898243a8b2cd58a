// Whole files in and out, and the settings files by their bare names in the working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "FileSizeLimit.h"
#include "Unit2/Failure.h"
#include "Unit2/SettingsText.h"
#include "platform/FileIO.h"
#include "platform/SettingsFiles.h"

namespace varno {
namespace {

// Each test runs with a fresh temporary directory as its working directory, so bare file names
// land there and start with nothing present.
class InWorkingDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(directory.path()));
    }
    // The former working directory is restored here. This runs before the QTemporaryDir member is
    // destroyed and its directory removed.
    void TearDown() override { QDir::setCurrent(previous); }
    QTemporaryDir directory;
    QString previous;
};

using FileIOTest = InWorkingDirectory;

TEST_F(FileIOTest, ReplaceThenRead_GivesTheSameBytes) {
    // The explicit length of 12 keeps the NUL and everything after it: "line" 4, CR LF 2, NUL 1,
    // 0xFF 1, " end" 4. The CR LF also checks that no line endings are translated.
    const std::string bytes("line\r\n\0\xFF end", 12);
    ReplaceFile(QStringLiteral("a.dat"), bytes);
    EXPECT_EQ(ReadFileBytes(QStringLiteral("a.dat")), bytes);
    // A shorter second write checks that the file is cut to the new size, with no tail of the
    // 12-byte contents left over.
    ReplaceFile(QStringLiteral("a.dat"), "short");
    EXPECT_EQ(ReadFileBytes(QStringLiteral("a.dat")), "short");
}

TEST_F(FileIOTest, MissingFile_ReadsAsNothing) {
    EXPECT_EQ(ReadFileBytes(QStringLiteral("missing.dat")), std::nullopt);
    // A directory that exists also reads as nothing rather than failing.
    EXPECT_EQ(ReadFileBytes(QStringLiteral(".")), std::nullopt);  // a directory
}

TEST_F(FileIOTest, MissingDirectory_FailsWithTheFileName) {
    const QString path = directory.filePath(QStringLiteral("no/such/dir/out.dat"));
    try {
        ReplaceFile(path, "x");
        // FAIL() ends the test, so reaching this line means ReplaceFile returned normally.
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + path.toStdString());
    }
}

TEST_F(FileIOTest, FailedReplace_LeavesNoTemporaryFileBehind) {
    // A directory holds the target name, so the replacement cannot be put in place.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("taken")));
    EXPECT_THROW(ReplaceFile(QStringLiteral("taken"), "x"), Failure);
    // The listing must hold only the blocking directory, with no temporary file left beside it.
    EXPECT_EQ(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("taken")});
}

// Each case is applied after the former file is written and before the replacement is attempted.
struct FailingWriteCase {
    const char* name;
    // Prepares the failure for the file and returns the guard that keeps it up, if any.
    std::function<std::shared_ptr<void>(const QString& file)> prepare;
    bool needsPermissions = false;  // root writes into read-only directories
};

TEST_F(FileIOTest, FailingWrites_KeepTheFormerFileAndLeaveNoTemporaryFile) {
    const FailingWriteCase cases[] = {
        {"missing directory",
         [](const QString& file) {
             // The directory is removed together with the former file, so nothing is left to
             // compare. The empty guard has nothing to undo.
             QDir(QFileInfo(file).path()).removeRecursively();
             return std::shared_ptr<void>();
         }},
        {"read-only directory",
         [](const QString& file) {
             const QString dir = QFileInfo(file).path();
             QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             // A shared_ptr built from nullptr with a deleter still runs that deleter when the
             // last copy goes. Write permission therefore comes back when the guard is destroyed,
             // even while ReplaceFile's exception unwinds.
             return std::shared_ptr<void>(nullptr, [dir](void*) {
                 QFile::setPermissions(
                     dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
             });
         },
         true},
        {"full file system",
         [](const QString&) {
             // The 17-byte former file is already written before this 16-byte limit starts. The
             // 4096-byte replacement cannot fit under it. Holding the guard as shared_ptr<void>
             // lets every case return the same type.
             return std::shared_ptr<void>(std::make_shared<testing::FileSizeLimit>(16));
         }},
    };
    const std::string former = "the former file\r\n";
    const std::string replacement(4096, 'n');
    for (const FailingWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Under effective user 0 the read-only directory does not stop the write, so that case
        // could not fail.
        if (c.needsPermissions && ::geteuid() == 0) {
            continue;  // root writes anywhere: this case cannot fail here
        }
        // The directory is made again for each case, because the loop removes it at the end and
        // the missing-directory case removes it earlier.
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("out")));
        const QString file = QDir(QStringLiteral("out")).absoluteFilePath(QStringLiteral("a.dat"));
        ReplaceFile(file, former);
        try {
            // The guard is declared inside the try, so it is destroyed during unwinding before the
            // catch runs. The limit or permissions are therefore gone when the file is checked
            // below.
            const std::shared_ptr<void> failure = c.prepare(file);
            ReplaceFile(file, replacement);
            ADD_FAILURE() << "the write did not fail";
        } catch (const Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), "Cannot create file " + file.toStdString());
        }
        // Only the missing-directory case has no out directory left, so it has nothing to compare.
        if (QDir(QStringLiteral("out")).exists()) {
            EXPECT_EQ(ReadFileBytes(file), former);
            // Hidden is included, so a dot-named temporary file would be caught as well.
            EXPECT_EQ(QDir(QStringLiteral("out"))
                          .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                      QStringList{QStringLiteral("a.dat")});
        }
        QDir(QStringLiteral("out")).removeRecursively();
    }
}

using SettingsFilesTest = InWorkingDirectory;

TEST_F(SettingsFilesTest, NoFiles_DefaultsAndNoDirectories) {
    // With neither file present, the defaults are read and no directories are known.
    EXPECT_EQ(ReadSettingsFile(), DefaultSettings());
    EXPECT_EQ(ReadDirectoryFile(), std::nullopt);
}

TEST_F(SettingsFilesTest, WrittenSettings_ReadBackFromTheWorkingDirectory) {
    Settings settings;
    settings.XSize = 321;
    // The text holds bytes above 0x7F, so the check covers their survival through the write and
    // the read.
    settings.Corners[BottomLeft].Text = "\xC5ngstr\xF6m";
    WriteSettingsFile(settings);
    // The file is looked for under its bare name, so it must be in the working directory.
    EXPECT_TRUE(QFile::exists(QStringLiteral("VarnoCreatorSettings_v10.dat")));
    EXPECT_EQ(ReadSettingsFile(), settings);
}

TEST_F(SettingsFilesTest, DirectoryFile_WrittenOnlyWhenBothDirectoriesAreKnown) {
    // Only the output directory is empty here, and nothing is written.
    WriteDirectoryFile({"/in/", ""});
    EXPECT_EQ(ReadDirectoryFile(), std::nullopt);
    WriteDirectoryFile({"/in/", "/out/"});
    EXPECT_EQ(ReadDirectoryFile(), (Directories{"/in/", "/out/"}));
    // The input directory is empty, so the file from the previous call must still be read.
    WriteDirectoryFile({"", "/elsewhere/"});  // keeps the former file
    EXPECT_EQ(ReadDirectoryFile(), (Directories{"/in/", "/out/"}));
}

TEST_F(SettingsFilesTest, UnwritableFiles_SkippedWithoutAFailure) {
    // Directories hold both file names, so neither file can be written. The writes must swallow
    // the failure, and reading the settings then falls back to the defaults.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("VarnoCreatorSettings_v10.dat")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("VarnoCreatorDir_v10.dat")));
    EXPECT_NO_THROW(WriteSettingsFile(DefaultSettings()));
    EXPECT_NO_THROW(WriteDirectoryFile({"/in/", "/out/"}));
    EXPECT_EQ(ReadSettingsFile(), DefaultSettings());
}

}  // namespace
}  // namespace varno
