// The window's "Create Image" on the tool's road.
#include "batch/WindowRoad.h"

#include <utility>

#include "Unit2/SkyOrientation.h"
#include "Unit2/SolarEphemeris.h"
#include "batch/SunCommand.h"

namespace varno::batch {

// Only the parts whose box is ticked are copied: with altAzimuth, grid or compass off, the site,
// grid step or compass stays as the default-constructed request has it, while northUp, cameraAngle
// and overlayColour are always copied.
SunRequest SunRequestOf(const SunChoices& choices) {
    SunRequest request;
    if (!choices.time.empty()) {
        request.time = ParseIsoTime(choices.time);
    }
    request.northUp = choices.northUp;
    request.cameraAngle = choices.cameraAngle;
    if (choices.altAzimuth) {
        request.site = ObservingSite{choices.latitude, choices.longitude};
    }
    if (choices.grid) {
        request.gridStep = choices.gridStep;
    }
    if (choices.compass) {
        request.compass = choices.compassNorth;
    }
    request.overlayColour = choices.overlayColour;
    return request;
}

// Each plan is applied to the sky the previous one left, in the order of the presses; with no
// presses the sky comes back unchanged.
SkyOrientation SkyAfterPresses(SkyOrientation sky, const std::vector<RotationPlan>& presses) {
    for (const RotationPlan& plan : presses) {
        sky = SkyAfterPlan(sky, plan);
    }
    return sky;
}

// When the request needs no ephemeris, sun stays empty: CreateChosenOutput gets a null pointer and
// timeNote stays empty. When it needs one but the time is unknown, the output carries only the
// refusal.
WindowOutput CreateWindowOutput(WindowCreation creation) {
    const SunRequest request = SunRequestOf(creation.sun);
    std::optional<SunSteps> sun;
    if (request.needsEphemeris()) {
        if (!creation.time) {
            WindowOutput refused;
            refused.chosen.created.refusal =
                "The observation time of the picture is not known - type it in Sun Orientation";
            return refused;
        }
        const double utc = creation.time->utcSeconds;
        SunSteps steps;
        steps.sun = SolarEphemerisAt(utc);
        // The camera's sky is found for the picture's own time and site, then turned by every
        // press, so that it matches the reference as the window shows it.
        steps.sky = SkyAfterPresses(CameraSky(request.cameraAngle, request.site, utc),
                                    creation.presses);
        steps.northUp = request.northUp;
        steps.gridStep = request.gridStep;
        steps.compass = request.compass;
        steps.overlayColour = request.overlayColour;
        sun = steps;
    }
    WindowOutput made;
    if (sun) {
        made.timeNote = TimeNote(*creation.time, &sun->sun);
    }
    made.chosen =
        CreateChosenOutput(std::move(creation.reference), creation.options, creation.choices, false,
                           sun ? &*sun : nullptr, creation.finder, &creation.analysis);
    return made;
}

// Names follow the order of kCornerNames: with three texts cut the note reads "The A, B and C
// texts run past the output's edge", and with one it reads "The A text runs past the output's
// edge".
std::string CutTextsNote(const std::array<bool, 4>& cut) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (cut[i]) {
            names.emplace_back(kCornerNames[i]);
        }
    }
    if (names.empty()) {
        return {};
    }
    std::string note = "The " + std::string(names.front());
    for (std::size_t i = 1; i < names.size(); ++i) {
        // The separator before name i is " and " only when i is the last index, so two names
        // become "A and B".
        note += i + 1 == names.size() ? " and " : ", ";
        note += names[i];
    }
    return note + (names.size() == 1 ? " text runs" : " texts run") + " past the output's edge";
}

// Either part may be empty, and "; " is added only when both are there. Cut texts plus a time note
// give "The A text runs past the output's edge; " followed by the time note.
std::string OutputNote(const std::array<bool, 4>& cut, const std::string& timeNote) {
    std::string note = CutTextsNote(cut);
    if (!note.empty() && !timeNote.empty()) {
        note += "; ";
    }
    return note + timeNote;
}

}  // namespace varno::batch
