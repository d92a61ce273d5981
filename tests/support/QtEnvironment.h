#pragma once

#include "platform/skin/Errors.h"

#include <QString>

#include <ostream>

#include <string>
#include <vector>

// Collects what reaches skin::reportError while it lives, then restores the
// default handler.
class CapturedErrors {
public:
    CapturedErrors();
    ~CapturedErrors();
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    std::vector<std::string> messages;
};

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
