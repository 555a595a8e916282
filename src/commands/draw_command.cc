/*
 * Parses the arguments of the draw command, computes the deck, renders it as SVG or DXF in memory
 * and then writes the bytes. run_draw_command takes these stages in order and returns at the first
 * that fails, so an output file is not touched before a complete drawing is in hand. write_all
 * sends the bytes to the given stream or fills a temporary file and renames it over the target.
 * The drawing and the help go to `out` or the named file, messages to `err`.
 */
#include "commands/draw_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "commands/deck_options.h"
#include "commands/sheet_options.h"
#include "core/coated_section.h"
#include "core/steel_section.h"
#include "deck_io/deck_request.h"
#include "render/draw/deck_drawing.h"
#include "render/dxf/deck_dxf.h"
#include "text/escaped_text.h"

namespace commands {
namespace {

constexpr std::string_view kProgram = "deckprop draw";

// One line of the program's own, "deckprop: ...".
void say_line(std::FILE* err, std::string_view line) {
  // A message that cannot be written has nowhere else to go.
  (void)std::fprintf(err, "%.*s\n", static_cast<int>(line.size()), line.data());
}
// Lines from usage_line already start with "deckprop: " and go to say_line directly, or the prefix
// would appear twice.
void say(std::FILE* err, std::string_view message) {
  say_line(err, "deckprop: " + std::string(message));
}

// Writes `bytes` to the file named, or to `out` for "" and "-"; "" on
// success, else why not.  A file is written whole to a new file beside it
// ("dir/.name.XXXXXX"), renamed over it only once complete: whatever fails
// (a full disk, a file size limit), the old file stays as it was.
std::string write_all(const std::string& path, std::string_view bytes,
                      std::FILE* out) {
  if (path.empty() || path == "-") {
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fwrite may only fill the stream's buffer, so an error such as a full disk can first show at
    // the flush. errno is saved in between because fflush may overwrite it: a short fwrite is
    // reported with the saved value, a failed flush with the current one.
    const int saved = errno;
    if (std::fflush(out) == 0 && written) return "";
    return std::string("standard output: ") +
           std::strerror(written ? errno : saved);
  }
  // For "out/plate.svg" base is 4 and the temporary name starts as "out/.plate.svg.XXXXXX"; for
  // "plate.svg" base is 0 and it is ".plate.svg.XXXXXX". Staying in the target's directory matters
  // because rename does not work across file systems.
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string temporary =
      path.substr(0, base) + "." + path.substr(base) + ".XXXXXX";
  // mkstemp replaces the X's in place, so temporary holds the real name afterwards. It creates the
  // file for its owner only, which is why the mode is set below.
  const int fd = ::mkstemp(temporary.data());
  const std::string shown = text::escaped_text(path);
  if (fd < 0) return shown + ": " + std::strerror(errno);
  // The old file's permissions, or a new file's: rw for whom the umask
  // lets.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    (void)::fchmod(fd, old.st_mode & 07777);
  } else {
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 a new file gets 0666 & ~022, which is 0644.
    const mode_t mask = ::umask(0);
    (void)::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
  }
  std::string_view left = bytes;
  int error = 0;
  while (!left.empty() && error == 0) {
    // write may take fewer bytes than offered, so the loop drops what was taken and offers the
    // rest. An interrupted call is repeated, and a result of 0 counts as an I/O error so that the
    // loop cannot spin without progress.
    const ssize_t n = ::write(fd, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  // close can report a write error that the earlier calls did not, so it counts as a failure too,
  // but it does not replace an error already found. The rename below runs only while error is
  // still 0.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error == 0) return "";
  (void)::unlink(temporary.c_str());
  return shown + ": " + std::strerror(error);
}

}  // namespace

int run_draw_command(int argc, const char* const* argv, std::FILE* out,
                     std::FILE* err) {
  CLI::App app{"Draws the cross-section of a deck plate as SVG or DXF.",
               std::string(kProgram)};
  commands::DeckOptions options;
  commands::add_deck_options(app, options);
  bool sheet = false;
  std::string output;
  std::string format = "svg";
  app.add_flag("--sheet", sheet,
               "the whole sheet (the pitches the per-sheet figures count, F "
               "and D) instead of one pitch");
  app.add_option("--output", output,
                 "the file to write (default: "
                 "standard output)")
      ->type_name("FILE");
  commands::add_choice_option(
      app, "--format", format, {"svg", "dxf"},
      "what to draw: SVG (default), or DXF (release 12, millimetres, texts "
      "in code page 932) for CAD programs");
  std::string date;
  add_date_option(app, date,
                  "the date of the title block, YYYY-MM-DD (default: today)");
  // This comes after the last option is added, because the lookup goes through app, and before the
  // parse, so that its wording is the one shown.
  if (const std::optional<std::string> missing =
          commands::option_missing_its_value(app, argc, argv)) {
    say_line(err, commands::usage_line(*missing, "draw"));
    return 2;
  }
  try {
    // CallForHelp derives from ParseError, so its handler has to stand first; the other way round,
    // --help would end as a usage error with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    const std::string help = app.help();
    const bool written =
        std::fwrite(help.data(), 1, help.size(), out) == help.size();
    const int saved = errno;
    if (std::fflush(out) == 0 && written) return 0;
    say(err, std::string("cannot write the help: ") +
                 std::strerror(written ? errno : saved));
    return 2;
  } catch (const CLI::ParseError& e) {
    say_line(err, commands::usage_line(e.what(), "draw"));
    return 2;
  }

  // Whatever calc refuses, draw refuses with the same words.
  std::string problem;
  const std::optional<bool> cp932_console = commands::console_is_cp932(problem);
  if (!cp932_console) {
    say_line(err, problem);
    return 2;
  }
  deck_io::DeckRequest r;
  if (const std::optional<deck_io::Problem> p =
          commands::read_deck_options(options, *cp932_console, r)) {
    say_line(err, commands::usage_line(commands::option_message(*p), "draw"));
    return 2;
  }
  const draw::View view = sheet ? draw::View::kSheet : draw::View::kPitch;
  deck_io::DeckResult result;
  deck_io::evaluate(r, result);
  if (const std::optional<deck_io::Problem> p =
          deck_io::result_problem(result)) {
    // A problem that is not a fault is worded as a usage error and gives 2, a fault gives 1.
    // Either way the function returns before anything is drawn or written.
    if (!p->fault) {
      say_line(err, commands::usage_line(commands::option_message(*p), "draw"));
      return 2;
    }
    // As calc says it, and what follows.
    say(err, commands::option_message(*p) + "; nothing is drawn");
    return 1;
  }
  const draw::TitleBlock title{date};
  const bool steel = r.family == deck_io::Family::kSteel;
  std::string bytes;
  std::string cannot;
  // add_choice_option has already stored the listed spelling, so an exact comparison is enough.
  // Only the SVG calls take the title block.
  if (format == "dxf") {
    dxf::DxfDrawing d =
        steel ? dxf::dxf_steel_deck(r.profile, result.steel, view)
              : dxf::dxf_coated_deck(r.profile, result.coated, view);
    bytes = std::move(d.dxf);
    cannot = std::move(d.problem);
  } else {
    draw::Drawing d =
        steel ? draw::draw_steel_deck(r.profile, result.steel, view, title)
              : draw::draw_coated_deck(r.profile, result.coated, view, title);
    bytes = std::move(d.svg);
    cannot = std::move(d.problem);
  }
  if (!cannot.empty()) {
    say(err, "the profile cannot be drawn: " + cannot);
    return 1;
  }
  problem = write_all(output, bytes, out);
  if (!problem.empty()) {
    say(err, "cannot write " + problem);
    return 2;
  }
  return 0;
}

}  // namespace commands
