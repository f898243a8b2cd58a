/*
 * Holds the usage text of the tool and of each of its four commands as raw string literals, and
 * HelpText returns one of them by HelpTopic. The texts are constant, with nothing filled in at run
 * time, so an option's name, range or default changed in the parser or a command has to be changed
 * here by hand as well. Each literal starts directly at "Usage:" and ends with a single newline,
 * so a caller can print it as it stands without adding a line break. Tool is the fallback topic
 * for anything that is not a command's.
 */
#include "batch/HelpText.h"

namespace varno::batch {
namespace {

// The tool-level text. It lists the five commands, including help itself, and the exit statuses 0,
// 1 and 2 that the command texts repeat in their own terms. It also states the depth rules for
// every command: 32-bit and floating-point data are mapped linearly so the smallest value becomes
// 0 and the largest 65535. Data that fills fewer bits is spread the same way, so 12-bit data whose
// largest value is 4095 reaches 65535. It says that results go to standard output while progress
// and the summary go to standard error.
constexpr const char* kToolHelp = R"(Usage: varno COMMAND [OPTION]... FILE...

The command-line companion of Varno Image Creator: it finds the solar disk in photographs of
the Sun (BMP, PNG, TIFF, JPEG or FITS, 8 or 16 bits per channel) and cuts centred, framed and
annotated output images from them, exactly as the window does for the same picture and
options.

Pictures are opened by their content, whatever their names. A picture of 16 bits per
channel stays at 16 bits to its output; 32-bit integer and floating-point data (TIFF, FITS)
become 16 bits by a linear map of their range (the smallest value to 0, the largest to
65535), and 16-bit data that fills fewer bits (12-bit camera data up to 4095) is spread to
the full range the same way. The disk is found in an 8-bit view of a deep picture.

Commands:
  analyse FILE...          print the picture size and the fitted disk of each file
  create FILE... -o DIR    write the output image of each file into DIR
  sun TIME                 print the Sun's orientation (P, B0, L0, Carrington rotation) at TIME
  animate FILE... -o A.mp4 frame every file as create does and write them as one animation
  help [COMMAND]           show this help, or the help of a command

Run 'varno COMMAND --help' for the options of a command.

Several files are worked on at once (--jobs, by default one per core); the results do not
depend on the number of jobs. Progress and a summary go to standard error, results to
standard output. Numbers in the label texts use "." as the decimal separator.

Exit status:
  0  every file was done (for create: written or skipped)
  1  a file could not be read or written, or (create) its output size was refused
  2  wrong usage: the message names the argument at fault
)";

// The analyse text. Its sample block pairs the six "Input Image" texts with their meanings, and
// there the centre counts pixels from 1. The --json description instead says X0, Y0 and R count
// from 0, so the same centre reads 400.5 in the texts and 399.5 in JSON. It names every JSON field
// and the three 360-entry arrays of the edge table. A file without a disk still counts as read and
// does not change the exit status. The --time entry lists the order in which the time is taken:
// the header first, then the file name, then the modification time.
constexpr const char* kAnalyseHelp = R"(Usage: varno analyse [OPTION]... FILE...

For each picture file does what opening it in the window does: loads it, tests whether it is
coloured (a coloured picture is analysed through its grey version), searches the limb of the
solar disk along 360 rays and fits a circle. Prints the file name and the six texts of the
window's "Input Image" group:

  XSize = 800            YSize = 600         picture size in pixels
  X0 = 400.5             Y0 = 300.5          disk centre, pixels counted from 1
  R = 200.0              D(mm) = 135.5       radius in pixels, diameter at 75 pixels per inch

A file without a disk found prints "Edge of solar disk could not be found." before its
texts and still counts as read.

Options:
      --finder classic|precise  the disk finder: classic (the default) or precise, which
                   places the limb to a fraction of a pixel and holds against corona,
                   prominences, clouds, an eclipse and a disk cut by the frame
      --json       one JSON object per file and line instead of the texts, with the fields
                   file, width, height, is_colour, found, X0, Y0, R (pixels counted from 0,
                   written so that they read back to the same double), labels (Label4,
                   Label5, Label1, Label2, Label3, Label12: the six texts), edge_table
                   (x, y, state: three arrays of 360 integers, one per degree; state 0 no
                   point, 1 pending, 2 found), finder, quality (points, rms_px, gap_deg,
                   verdict: good, doubtful or failed), format (BMP, PNG, TIFF, JPEG or
                   FITS), bit_depth (bits per sample as stored), channels (1 grey, 3
                   colour) and time (utc: the observation time in ISO 8601, source: where it came from,
                   note: when there is something to know). A file that cannot be read has
                   no line.
      --time ISO   the observation time of every file, e.g. 2024-05-03T08:15:00Z or
                   2024-05-03T10:15:00+02:00 (no zone: UT). Without it the time comes from
                   the picture's header (FITS DATE-OBS, EXIF DateTimeOriginal), a date and
                   time in the file name, else the file's modification time; the source is
                   given, fits, exif, name or mtime.
  -j, --jobs N     work on N files at once, each on one core (1 to 64; default: the
                   number of cores)
  -q, --quiet      no progress and no summary; messages of failed files only
  -h, --help       show this help

Exit status: 0 when every file was read (disk found or not), 1 when any could not be read
(its message on standard error; the other files are still done), 2 for wrong usage.

Example:
  varno analyse --json sun1.bmp sun2.bmp > disks.jsonl
)";

// The create text, the longest; animate refers to it for every shared option. It gives each flag's
// range, for example --border N adding 2N to each side, so --size 500x500 --border 4 gives 508 x
// 508. With --depth 16 every value v becomes v x 257, so 200 becomes 51400. It also lists the
// corner-text placeholders {date}, {time}, {name}, {P}, {B0}, {L0}, {carrington} and {utc}, with
// {{ and }} for literal braces. A negative angle has to be written --rotate=-12.5 so that it is
// not read as a flag.
constexpr const char* kCreateHelp = R"(Usage: varno create [OPTION]... FILE... -o DIR
       varno create [OPTION]... FILE -o OUT.png

For each picture file does what the window does from opening to saving: loads and analyses it,
draws the edge points and the fitted circle when asked, with --rotate turns it once as
"Rotate Image" does and analyses it again, cuts the output of the chosen size centred on the
disk with its border and four corner texts ("Create Image"), analyses the output and saves
it, by default in the type of its input (a name without a picture extension gives a 24-bit
BMP file). Each output is written atomically: a failure leaves no partial file and any
former file intact.

The options start from the settings file of the window: the one named by --settings, else
VarnoCreatorSettings_v10.dat in the current directory, else the start-up defaults (500 x 500
with a black border of 1 pixel, black texts "1st January 2002", "08h 00m UT" and "KVT").
The flags below override them, in the order given.

Output:
  -o, --output DIR   write the outputs into DIR (created when missing), each under its
                     input's file name; with one input, a name ending in .bmp, .png, .tif,
                     .tiff, .fits, .fit, .fts, .jpg or .jpeg names the output file itself
                     and its type (end it in / to mean a directory)
      --format F     the type of the outputs written into DIR: bmp, png, tif, fits or jpg
                     (default: the input's type)
      --depth 8|16   bits per channel of the outputs (default: the input's; BMP and JPEG
                     always hold 8; 16 widens every value v to v x 257)
      --quality N    JPEG quality, 1 to 100 (default 95)
      --suffix TEXT  add TEXT to each output's name before its extension (default: none)
      --overwrite    replace existing outputs; without it an existing output is skipped
                     with a message. No output ever replaces an input file, and two inputs
                     of the same name give one output and one failure.
      --settings FILE  read the options from FILE instead

Disk:
      --finder classic|precise  the disk finder for the cut, the turn, the overlays and
                            the figures (default classic)
      --skip-doubtful       leave out the files whose fit is not good (status skipped)

Output image:
      --size WxH            output size without the border, pixels, each at least 1
                            (e.g. 500x500)
      --border N            paint a border of N pixels, 0 or more (it adds 2N to each
                            side's size)
      --no-border           no border; as in the window this sets the width to 0
      --border-colour C     black or white
      --text-colour C       black or white
      --text-tl TEXT        the top-left text; --text-tr, --text-bl, --text-br the others
                            (an empty TEXT draws nothing)
      --pos-tl X,Y          where the top-left text sits, pixels of the output, border
                            included; --pos-tr, --pos-bl, --pos-br the others
      --points              draw the red edge points into the picture before the cut
      --circle              draw the blue fitted circle into the picture before the cut
      --no-points, --no-circle   leave them out even if the settings ask for them

In a corner text, {date} and {time} stand for the picture's date and time, "3rd May 2024"
and "08h 15m UT": from --time, else from the picture's header, else from the file name when
it holds a date and a time such as 2024-05-03_08-15-00, 20240503_081500 or 2024-05-03T08:15,
else from the file's modification time, in UT. {name} stands for the file name; {{ and }} for
a brace. {P}, {B0} and {L0} stand for the Sun's orientation at that time ("P = -23.6",
"B0 = -3.9", "L0 = 41.6", each with a degree sign), {carrington} for the Carrington rotation
("CR 2283.88") and {utc} for "2024-05-03 08:15:00 UT". A text without braces is used as it
stands. Texts hold the characters of the Windows-1252 code page.

Rotation (one press of "Rotate Image" before the cut):
      --rotate stored       turn as the settings say (flip, mirror or their angle); a
                            bare --rotate before another option or a file name does the same
      --rotate flip|mirror  flip top to bottom, or mirror left to right
      --rotate ANGLE        turn by ANGLE degrees, clockwise when positive, "." as the
                            decimal separator (--rotate=-12.5 for a negative angle); 90,
                            -90, 180 and -180 are exact quarter and half turns, other angles
                            are resampled about the disk centre
      --sampler nn|bl       nearest neighbour (colours kept) or bilinear (grey levels)

The Sun's orientation (from the observation time, see varno sun):
      --time ISO            the observation time of every file (see varno analyse --help)
      --north-up            one more press of "Rotate Image" after --rotate: turn the picture
                            so that solar north points up, about the disk centre with the
                            sampler asked for
      --camera-angle DEG    where celestial north points in the picture as taken, degrees
                            counter-clockwise from up (default 0: a camera aligned with an
                            equatorial mount's axes, north up, east left)
      --site LAT,LON        an alt-azimuth mount at this place (degrees, north and east
                            positive): celestial north then lies at the camera angle minus
                            the Sun's parallactic angle at the observation time
      --grid                draw the heliographic grid on the output: latitudes and
                            longitudes (from the central meridian) every 15 degrees on the
                            visible hemisphere, and the rotation axis beyond the limb
      --grid-step DEG       the same with lines every DEG degrees (1 to 90)
      --compass [celestial|solar]   draw N and E at the limb for the sky's north and east
                            (default) or for the Sun's axis
      --overlay-colour C    the grid's and compass' colour: black, white, red, green (default),
                            blue, yellow, cyan, magenta or #RRGGBB
A flip or mirror of --rotate is taken into account: a mirror image turns the sense of P and
of east. Grid and compass are drawn after the cut, so they follow every turn and the cut. A
time outside 1900 to 2100 adds a note that the values are out of their tested range.
With exact framing, north up joins the turn, the shift and the scale in the one resampling
pass, and the grid and compass are drawn on the framed, scaled disk.

Exact framing (one resampling pass instead of the 1:1 cut; any of these options selects it):
      --centre exact        put the fitted disk centre on the output's centre to a fraction
                            of a pixel (the 1:1 cut puts it on a whole pixel); with --rotate
                            the whole turn, quarter turns, flip or mirror included, is made in
                            the same pass. --centre cut is the 1:1 cut.
      --radius N            scale the picture so that the disk's radius is N pixels
      --sampler bilinear|bicubic|lanczos3
                            the kernel of exact framing (default bilinear; bicubic and
                            lanczos3 are sharper). Colours and depth are kept, outside the
                            picture is black; the border and texts are drawn afterwards.
  The output's centre is ((W - 1) / 2, (H - 1) / 2) of its W x H pixels, so with an odd size
  and no scaling a disk centred on a pixel gives the 1:1 cut's pixels. A picture whose disk
  is not found is refused.

Corner texts:
      --anchor corners      each text's X, Y count from its own corner: the top-right text's
                            right end lies X pixels left of the right edge, a bottom text's
                            foot Y pixels (less the lift of its cell) above the bottom edge,
                            so --pos-tl 10,15 --pos-br 10,15 suit every output size.
                            --anchor top-left (the default) counts all from the top-left.
      --text-size PT        text size in points at 96 pixels per inch (default 12)
  A text that the output's edges cut is named in the summary (and as texts_cut in --json).

Report:
      --json         one JSON object per file and line on standard output: status (done,
                     refused, failed, skipped), input, message (when not done), the fields
                     of 'varno analyse --json' for the output (file is the output's name)
                     when done, and input_analysis (the same fields for the input) when it
                     was read
  -j, --jobs N       work on N files at once, each on one core (1 to 64; default: the
                     number of cores); at most N pictures are in memory at once
  -q, --quiet        no progress and no summary; messages of files not done only
  -h, --help         show this help

On a terminal the progress line (files done, current file, time gone and left) is
rewritten in place; otherwise each file has a line. The summary lists the files done,
refused (with the size message), failed (with the message) and skipped.

Exit status: 0 when every file was done or skipped, 1 when any was refused or failed (the
other files are still done), 2 for wrong usage.

Examples:
  varno create session/*.bmp -o framed --text-tl '{date}' --text-tr '{time}' \
        --text-br 'KVT' --border 4 --border-colour white --text-colour white
  varno create sun.bmp -o sun_out.bmp --size 600x600 --rotate 12.5 --sampler bl
)";

// The sun text. It shows one sample line per printed value (utc, P, B0, L0, carrington and
// radius_arcsec) with its meaning and unit. It also says that a time outside the tested range of
// years only adds a note on standard error, and that the only failing case is a TIME that cannot
// be read, which gives exit status 2.
constexpr const char* kSunHelp = R"(Usage: varno sun [--json] TIME

Prints the Sun's orientation as seen from the Earth's centre at TIME, an ISO 8601 date and
time such as 2024-05-03T08:15:00Z, 2024-05-03T10:15:00+02:00 or 2024-05-03T08:15:00.5 (no
zone: UT):

  utc = 2024-05-03T08:15:00Z
  P = -23.601            position angle of the north end of the rotation axis, degrees east
                         of celestial north
  B0 = -3.909            heliographic latitude of the disk centre, degrees
  L0 = 41.577            Carrington longitude of the disk centre, degrees
  carrington = 2283.8845 Carrington rotation number with its fraction
  radius_arcsec = 951.87 apparent radius of the disk, seconds of arc

The values follow the solar coordinates of Meeus, Astronomical Algorithms (VSOP87, nutation,
aberration), with the difference between dynamical and universal time, and the IAU's
rotation elements of the Sun with the light time; within 1900 to 2100 they agree with
published almanac values to 0.01 degree. A time outside that range prints a note on
standard error that the values are out of their tested range.

Options:
      --json       one JSON object: P, B0, L0, carrington, radius_arcsec (numbers) and utc
  -h, --help       show this help

Exit status: 0, or 2 for wrong usage (a TIME that is no date and time).
)";

// The animate text. It inherits create's options by reference rather than repeating them, and adds
// only -o, --fps (1 to 120, default 10), --overwrite and --skip-doubtful. It describes the frame
// order: by each picture's time, with equal times kept in the order given. It also describes the
// padding rule: for the two formats that need even sides, a 1023 x 1023 frame is encoded as 1024 x
// 1024 with one black column and one black row added.
constexpr const char* kAnimateHelp = R"(Usage: varno animate [OPTION]... FILE... -o NAME.mp4|NAME.webm|NAME.gif|NAME.mkv

Frames every file as 'varno create' does with the same options (see varno create --help;
--centre exact --radius N keeps the disk still and of one size; --north-up, --grid and
--compass follow each picture's time), orders the frames by the time each picture was
taken (--time, else its FITS or EXIF header, else its file name, else its modification
time; pictures of one time keep the order given) and writes
them as one animation through FFmpeg's libraries: H.264 in MP4, VP9 in WebM, GIF, or
lossless FFV1 in Matroska (MKV). The frames are made at the pictures' depth; MKV keeps 16
bits per channel (8-bit pictures are stored widened, v x 257), the others hold 8 bits,
rounded from v / 257 as the frame is encoded. MP4 and WebM need even sides: an odd width or
height gets one black column or row more. The animation appears under its name only when
it is complete.

Options:
  -o, --output FILE  the animation; its ending chooses the format
      --fps N        frames per second, 1 to 120 (default 10)
      --overwrite    replace an existing animation
  and the output, framing, text and report options of varno create.

      --skip-doubtful  leave out the pictures whose disk fit is not good; they are listed
                     in the summary as skipped

A file that cannot be read or whose output is refused is named in the summary; the other
files still make the animation. Exit status: 0 when every file became a frame or was
skipped, 1 when any did not or the animation could not be written, 2 for wrong usage.

Example:
  varno animate day/*.bmp -o day.mp4 --centre exact --radius 480 --size 1024x1024 \
        --no-border --sampler bicubic --anchor corners --text-tl '{time}' --pos-tl 10,15
)";

}  // namespace

// Each call builds a new std::string from the chosen literal, so the caller owns its copy.
std::string HelpText(HelpTopic topic) {
    switch (topic) {
        case HelpTopic::Analyse:
            return kAnalyseHelp;
        case HelpTopic::Create:
            return kCreateHelp;
        case HelpTopic::Sun:
            return kSunHelp;
        case HelpTopic::Animate:
            return kAnimateHelp;
        // Tool breaks out of the switch instead of returning here, so it shares the final return
        // with any HelpTopic value not named in the cases.
        case HelpTopic::Tool:
            break;
    }
    // Reached for Tool and for any value outside the enum's five members, so the general help is
    // also the fallback.
    return kToolHelp;
}

}  // namespace varno::batch
