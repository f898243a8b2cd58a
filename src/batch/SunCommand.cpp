// The Sun's orientation for the command line: the sun command and the files' times.
#include "batch/SunCommand.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <ostream>

#include "Unit2/SunFields.h"
#include "batch/AnalysisJson.h"

namespace varno::batch {

// Builds the object by plain concatenation in a fixed key order, with the UTC time last. Each
// solar value goes through JsonNumber and the time through IsoTimeText, so the time is text, not
// seconds.
std::string SunJson(const SolarEphemeris& sun, double utcSeconds) {
    std::string json = "{\"P\":" + JsonNumber(sun.P);
    json += ",\"B0\":" + JsonNumber(sun.B0);
    json += ",\"L0\":" + JsonNumber(sun.L0);
    json += ",\"carrington\":" + JsonNumber(sun.carrington);
    json += ",\"radius_arcsec\":" + JsonNumber(sun.radiusArcsec);
    json += ",\"utc\":" + JsonString(IsoTimeText(utcSeconds)) + "}";
    return json;
}

// Reads the bounds from kFirstTestedYear and kLastTestedYear, so the message follows those
// constants. RunSun uses this text for standard error and TimeNote uses it for a file's report
// note.
std::string OutOfRangeNote(double utcSeconds) {
    std::string note = IsoTimeText(utcSeconds);
    note += " lies outside ";
    note += std::to_string(kFirstTestedYear) + " to " + std::to_string(kLastTestedYear);
    note += ": the values are out of their tested range";
    return note;
}

// Computes the ephemeris once for command.time and uses it for both the output and the range
// check. The range note goes to standard error, so standard output stays one JSON line or the
// plain lines. The status is 0 even when the time is out of range.
int RunSun(const SunCommand& command, Console console) {
    const SolarEphemeris sun = SolarEphemerisAt(command.time);
    if (command.json) {
        console.out << SunJson(sun, command.time) << '\n';
    } else {
        // Prints angles to 3 decimals, the Carrington value to 4 and the radius in arcseconds to
        // 2.
        console.out << "utc = " << IsoTimeText(command.time) << '\n'
                    << "P = " << FixedText(sun.P, 3) << '\n'
                    << "B0 = " << FixedText(sun.B0, 3) << '\n'
                    << "L0 = " << FixedText(sun.L0, 3) << '\n'
                    << "carrington = " << FixedText(sun.carrington, 4) << '\n'
                    << "radius_arcsec = " << FixedText(sun.radiusArcsec, 2) << '\n';
    }
    if (sun.outsideTestedRange) {
        console.err << "varno sun: note: " << OutOfRangeNote(command.time) << '\n';
    }
    return 0;
}

std::optional<ObservationTime> FileObservationTime(const std::string& fileSystemName,
                                                   const std::optional<double>& given,
                                                   const PictureFacts& facts) {
    // Decodes the raw bytes with the file-system encoding, so a name that is not UTF-8 still finds
    // its file.
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(fileSystemName)));
    TimeClues clues;
    clues.given = given;
    clues.facts = facts;
    clues.fileName = info.fileName().toStdString();
    // Reads the modification time only when no time was given. An invalid lastModified, as for a
    // file that cannot be found, leaves modifiedSeconds unset, so FindObservationTime has one clue
    // fewer.
    if (!given) {
        const QDateTime modified = info.lastModified();
        if (modified.isValid()) {
            clues.modifiedSeconds = static_cast<double>(modified.toSecsSinceEpoch());
        }
    }
    return FindObservationTime(clues);
}

std::string TimeJson(const ObservationTime& time) {
    std::string json = "{\"utc\":" + JsonString(IsoTimeText(time.utcSeconds));
    json += ",\"source\":" + JsonString(std::string(TimeSourceWord(time.source)));
    // Adds the "note" key only when there is text, so readers see no empty note.
    if (!time.note.empty()) {
        json += ",\"note\":" + JsonString(time.note);
    }
    return json + "}";
}

// Joins the time's own note and the range note with "; " only when both exist. A null sun skips
// the range check. For example, note "x" with an out-of-range sun gives "x; <time> lies outside
// …"; an empty note with an in-range sun gives "".
std::string TimeNote(const ObservationTime& time, const SolarEphemeris* sun) {
    std::string note = time.note;
    if (sun != nullptr && sun->outsideTestedRange) {
        if (!note.empty()) {
            note += "; ";
        }
        note += OutOfRangeNote(time.utcSeconds);
    }
    return note;
}

}  // namespace varno::batch
