/*
 * Both registrations take the same path: find the user's data folder, build a MIME package as text
 * and write it, then build the desktop entry and write that. Each write goes through a helper that
 * first compares the text with the file on disk. The entry is attempted only after the package has
 * succeeded, so a true result means both files hold the wanted text. The two calls share one
 * desktop entry that lists both types, so with the same program path the second finds it up to
 * date.
 */
#include "app/core/ShellRegistration.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/replace_file.h"
#include "res/resource.h"

namespace fs = std::filesystem;

namespace {

// Writes text to file unless it already holds exactly that.
bool WriteIfChanged(const fs::path& file, const std::string& text) {
  {
    // The inner scope closes the reader before the file is replaced, and binary mode keeps the
    // comparison byte for byte. A file that can't be opened falls through to the write.
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return false;
  return platform::WriteFileReplacing(file.string(), text);
}

// A desktop entry's Exec value: the path quoted, the file as %f.
std::string ExecLine(const std::string& program_path) {
  std::string quoted = "\"";
  for (char c : program_path) {
    // Inside the quotes these four characters need a backslash: /opt/a$b becomes "/opt/a\$b" %f.
    if (c == '"' || c == '\\' || c == '`' || c == '$') quoted += '\\';
    quoted += c;
  }
  quoted.append("\" %f");
  return quoted;
}

// The arguments go in unescaped, so they must already be valid as XML text and attribute values.
std::string MimeXml(const char* type, const char* comment, const char* glob) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  xml.append("  <mime-type type=\"").append(type).append("\">\n");
  xml.append("    <comment>").append(comment).append("</comment>\n");
  xml.append("    <glob pattern=\"").append(glob).append("\"/>\n");
  xml += "  </mime-type>\n</mime-info>\n";
  return xml;
}

bool WriteEntry(const fs::path& data, const std::string& program_path) {
  std::string entry = "[Desktop Entry]\nType=Application\n";
  entry.append("Name=").append(res::String(IDS_APP_TITLE)).append("\n");
  entry.append("Exec=").append(ExecLine(program_path)).append("\n");
  entry += "MimeType=application/x-velmorago-document;application/x-go-sgf;\n";
  entry += "Terminal=false\nCategories=Game;BoardGame;\n";
  return WriteIfChanged(data / "applications" / "velmora.desktop", entry);
}

}  // namespace

std::optional<fs::path> DesktopDataFolder() {
  // Only an absolute path counts; an empty or relative value falls through to $HOME, which is
  // tested the same way.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".local" / "share";
  return std::nullopt;
}

bool RegisterDocumentType(const std::string& program_path) {
  const auto data = DesktopDataFolder();
  if (!data) return false;
  const std::string name(res::StringField(IDS_DOCUMENT, DOC_REG_FILE_TYPE_NAME));
  // An extension field of ".vlm" gives the glob "*.vlm".
  std::string glob(1, '*');
  glob.append(res::StringField(IDS_DOCUMENT, DOC_FILTER_EXT));
  return WriteIfChanged(*data / "mime" / "packages" / "velmora-vlm.xml",
                        MimeXml("application/x-velmorago-document", name.c_str(), glob.c_str())) &&
         WriteEntry(*data, program_path);
}

bool RegisterSgfFileType(const std::string& program_path) {
  const auto data = DesktopDataFolder();
  if (!data) return false;
  return WriteIfChanged(*data / "mime" / "packages" / "velmora-sgf.xml",
                        MimeXml("application/x-go-sgf", "SGF Document", "*.sgf")) &&
         WriteEntry(*data, program_path);
}
