// The kinds of file the window saves, as both front ends offer them in their
// save dialogs, and the rules that turn a dialog's answer into a file.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace save_types {

struct FileType {
    std::string_view label;      // the dialog's name for it
    std::string_view extension;  // without the point
};

// The list: CSV first, the default.
inline constexpr FileType kTableTypes[] = {{"CSV-Datei", "csv"}, {"Textdatei", "txt"}};
inline constexpr std::size_t kCsv = 0, kText = 1;
// The plot.
inline constexpr FileType kPictureTypes[] = {{"PNG-Bild", "png"}, {"SVG-Grafik", "svg"}};
inline constexpr std::size_t kPng = 0, kSvg = 1;

// The names a save suggests, its type's extension added: "Wertetabelle.csv".
inline constexpr std::string_view kTableName = "Wertetabelle";
inline constexpr std::string_view kPictureName = "Kurve";

// The dialogs' titles and the menu entries that open them.
inline constexpr std::string_view kSaveTableText = "Tabelle speichern\u2026";
inline constexpr std::string_view kSaveTableTitle = "Tabelle speichern";
inline constexpr std::string_view kSavePictureText = "Bild speichern\u2026";
inline constexpr std::string_view kSavePictureTitle = "Bild speichern";
inline constexpr std::string_view kCopyPictureText = "Bild kopieren";
// The menus' entry that prints the worksheet of the list and the plot.
inline constexpr std::string_view kPrintText = "Drucken\u2026";
// The progress of a long save, and how to stop it.
inline constexpr std::string_view kSavingText = "Tabelle wird gespeichert\u2026";
inline constexpr std::string_view kCancelText = "Abbrechen";
// A save that takes longer than this shows its progress.
inline constexpr int kProgressAfterMilliseconds = 500;

// The type a path's extension names (case aside), else the one chosen in
// the dialog.
std::size_t TypeOf(std::string_view path, std::span<const FileType> types, std::size_t chosen);
// The path with the chosen type's extension added where its file name ends
// in none of the types' extensions.
std::string WithExtension(std::string path, std::span<const FileType> types, std::size_t chosen);
// The folder a path lies in (with no trailing separator), empty for a bare
// file name: where the next save dialog of the run opens.
std::string FolderOf(std::string_view path);

}  // namespace save_types
