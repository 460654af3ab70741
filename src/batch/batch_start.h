#pragma once
// What every batch command needs before it reads data, as the program's own
// start-up has it: the palette, the screen's measures (the graphs size
// themselves by them), the cell block, UNSET_CELL, and the error dialog as
// the handler of the store's errors.

#include <QByteArray>
#include <QString>

#include <string>

// Returns false, having said so on stderr under the command's name, when no
// cell block could be obtained.
bool attachDataset(const char* command);

// Writes `bytes` to standard output when `path` is "-" or empty, else as the
// file `path` through replaceFile (a new file renamed over the old one once
// it is whole; a device is written through). False when not every byte got
// there; `why` then says what the system said.
bool writeOutputFile(const QByteArray& bytes, const QString& path, std::string& why);

// Through any path or link: the same file is the same device and inode.
bool sameFile(const QString& a, const QString& b);

// Holds an exclusive lock on a folder while it lives, so that runs writing
// their set of files into one folder at once take turns: the folder always
// holds one run's files, not a mix. A folder that cannot be locked (it does
// not exist yet, or its file system has no locks) is written unlocked.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};
