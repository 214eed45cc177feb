/*
 * Turns a save dialog's answer into a path, a type and a folder by looking at the text of the path
 * alone. TypeOf and WithExtension read the extension the same way, so a path completed by
 * WithExtension gives back the type it was completed with.
 */
#include "window/save_types.h"

namespace save_types {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file name's extension, after its last point; empty without one.
std::string_view ExtensionOf(std::string_view path) {
    // Only points after the last separator count, so a.b/c has no extension; nor has a name whose
    // only point comes first, such as .csv.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

std::size_t TypeOf(std::string_view path, std::span<const FileType> types, std::size_t chosen) {
    const std::string_view extension = ExtensionOf(path);
    for (std::size_t t = 0; t < types.size(); ++t)
        if (SameIgnoringCase(extension, types[t].extension)) return t;
    return chosen < types.size() ? chosen : 0;
}

// With CSV chosen, v1.2 becomes v1.2.csv, and a name that ends in a point gets no second one: a.
// becomes a.csv.
std::string WithExtension(std::string path, std::span<const FileType> types, std::size_t chosen) {
    const std::string_view extension = ExtensionOf(path);
    for (const FileType& type : types)
        if (SameIgnoringCase(extension, type.extension)) return path;
    if (path.empty() || path.back() == '/' || path.back() == '\\') return path;  // no file name: the system refuses it
    if (path.back() != '.') path += '.';
    path += types[chosen < types.size() ? chosen : 0].extension;
    return path;
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return std::string(path.substr(0, 1));  // the root
    return std::string(path.substr(0, slash));
}

}  // namespace save_types
