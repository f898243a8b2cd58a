// File names between Qt's texts and the bytes the window keeps for the directory file.
#pragma once

#include <QFile>
#include <QString>
#include <string>

inline QString FromFileSystem(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

inline std::string ToFileSystem(const QString& name) {
    return QFile::encodeName(name).toStdString();
}
