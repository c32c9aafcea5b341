// Sounds: every sound group the game plays, each with one to three synthesised variations, the music tracks
// and a voice line, all listed in /Pondle/Audio/sounds.xml.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "Synth.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        // A recipe draws one variation (0, 1, 2 ...) of a sound; variations differ a little in pitch.
        typedef std::function<Synth(int variation)> Recipe;

        // Gives the pitch factor of a variation in even steps, not compounding ones: 0 gives 1, 1
        // gives 1.06, 2 gives 1.12. Variation 0 therefore sounds at the frequencies written in the
        // recipe.
        float detune(int variation)
        {
            return 1.0f + 0.06f * variation;
        }

        // The names here are what GroupDefinition::recipe refers to. generateSounds() looks them
        // up with at(), which throws std::out_of_range for a name that is missing, so renaming a
        // recipe means changing its rows in groupDefinitions() too, and for "chime" the voice line
        // as well.
        const std::map<std::string, Recipe>& recipes()
        {
            // Built on the first call and kept until the program ends, so the reference handed out
            // stays valid between calls.
            static const std::map<std::string, Recipe> all = {
                {"click",
                 [](int v)
                 {
                     Synth s(0.08f);
                     s.tone(Synth::TRIANGLE, 0, 0.06f, 1300 * detune(v), 900, 0.8f);
                     return s;
                 }},
                {"pop",
                 [](int v)
                 {
                     Synth s(0.12f);
                     s.tone(Synth::SINE, 0, 0.1f, 500 * detune(v), 1300, 0.9f);
                     return s;
                 }},
                {"dig",
                 [](int v)
                 {
                     Synth s(0.25f);
                     s.noise(0, 0.22f, 900 * detune(v), 250, 0.9f);
                     // Only the noise above is detuned; this low tone is the same in all
                     // variations of the sound.
                     s.tone(Synth::SINE, 0, 0.1f, 160, 90, 0.4f);
                     return s;
                 }},
                {"dig_loop",
                 [](int)
                 {
                     // The loop recipes ignore the variation number, and the groups that use them
                     // ask for just one. A higher count would only repeat the same settings under
                     // another file name.
                     Synth s(1.0f);
                     // The noise fills the whole second. A part that ended early, as in the
                     // one-shot "dig" (0.22 of 0.25 s), would leave a gap at each repeat.
                     s.noise(0, 1.0f, 600, 600, 0.7f, 0.05f);
                     s.loopFade(0.02f);
                     return s;
                 }},
                {"splash",
                 [](int v)
                 {
                     Synth s(0.4f);
                     s.noise(0, 0.35f, 3500 * detune(v), 500, 0.8f);
                     s.tone(Synth::SINE, 0, 0.2f, 320, 150, 0.3f);
                     return s;
                 }},
                {"drip",
                 [](int v)
                 {
                     Synth s(0.15f);
                     s.tone(Synth::SINE, 0, 0.12f, 1500 * detune(v), 700, 0.8f);
                     return s;
                 }},
                {"chime",
                 [](int v)
                 {
                     Synth s(0.8f);
                     // The detuned base is worked out once and shared, so the second tone stays a
                     // fifth above the first in every variation: 880 with 1320, or 932.8 with
                     // 1399.2. It enters 0.05 s later and both end at 0.7 s.
                     float f = 880 * detune(v);
                     s.tone(Synth::SINE, 0, 0.7f, f, f, 0.6f);
                     s.tone(Synth::SINE, 0.05f, 0.65f, f * 1.5f, f * 1.5f, 0.35f);
                     return s;
                 }},
                {"sad",
                 [](int v)
                 {
                     Synth s(0.7f);
                     s.tone(Synth::TRIANGLE, 0, 0.6f, 440 * detune(v), 220, 0.7f);
                     return s;
                 }},
                {"whoosh",
                 [](int v)
                 {
                     Synth s(0.5f);
                     // The detuning acts on the upper end of the sweep only: variation 1 still
                     // starts at 300 but rises to 2332 instead of 2200.
                     s.noise(0, 0.5f, 300, 2200 * detune(v), 0.8f, 0.2f);
                     return s;
                 }},
                {"thud",
                 [](int v)
                 {
                     Synth s(0.25f);
                     s.tone(Synth::SINE, 0, 0.2f, 130 * detune(v), 55, 0.9f);
                     s.noise(0, 0.08f, 400, 200, 0.4f);
                     return s;
                 }},
                {"fizz",
                 [](int v)
                 {
                     Synth s(0.45f);
                     s.noise(0, 0.4f, 6500 * detune(v), 3500, 0.6f, 0.02f);
                     return s;
                 }},
                {"fizz_loop",
                 [](int)
                 {
                     Synth s(1.0f);
                     s.noise(0, 1.0f, 5000, 5000, 0.5f, 0.05f);
                     s.loopFade(0.02f);
                     return s;
                 }},
                {"hum_loop",
                 [](int)
                 {
                     Synth s(1.0f);
                     // At 110 and 220 Hz both tones complete whole cycles in the one-second loop,
                     // so their waves meet again at the joint. A frequency with a fraction would
                     // not.
                     s.tone(Synth::SINE, 0, 1.0f, 110, 110, 0.5f, 0.05f);
                     s.tone(Synth::TRIANGLE, 0, 1.0f, 220, 220, 0.2f, 0.05f);
                     s.noise(0, 1.0f, 900, 900, 0.3f, 0.05f);
                     // Comes after the last layer, so that the fade covers all three of them.
                     s.loopFade(0.02f);
                     return s;
                 }},
                {"rain_loop",
                 [](int)
                 {
                     Synth s(1.0f);
                     s.noise(0, 1.0f, 2600, 2600, 0.7f, 0.05f);
                     s.loopFade(0.02f);
                     return s;
                 }},
                {"gear",
                 [](int v)
                 {
                     Synth s(0.2f);
                     // Three short ticks starting at 0, 0.06 and 0.12 s, each 0.04 s long; the
                     // last ends at 0.16 s, inside the 0.2 s of the sound.
                     for (int i = 0; i < 3; ++i)
                         s.tone(Synth::SQUARE, 0.06f * i, 0.04f, 200 * detune(v), 160, 0.5f);
                     return s;
                 }},
                {"break",
                 [](int v)
                 {
                     Synth s(0.6f);
                     s.noise(0, 0.5f, 2000 * detune(v), 200, 0.8f);
                     s.tone(Synth::SQUARE, 0, 0.4f, 300, 80, 0.4f);
                     return s;
                 }},
                {"fanfare",
                 [](int v)
                 {
                     Synth s(1.2f);
                     // A rising major chord, C, E, G and the C above. The loop's bound of 4 has to
                     // match this list.
                     const float notes[] = {523, 659, 784, 1047};
                     // Notes start 0.15 s apart but last 0.6 s, so they pile up into a chord. The
                     // last runs from 0.45 to 1.05 s; one more note would end at 1.2 s, just
                     // filling the buffer.
                     for (int i = 0; i < 4; ++i)
                         s.tone(Synth::TRIANGLE, 0.15f * i, 0.6f, notes[i] * detune(v), notes[i] * detune(v), 0.5f);
                     return s;
                 }},
            };
            return all;
        }

        // One row becomes one Group element of sounds.xml, with a wave file for each variation.
        struct GroupDefinition
        {
            // Also part of the file name, so groups that share a recipe keep separate files, such
            // as click_2_0.wav and click_3_0.wav. The id 900 is taken by the voice group.
            int id;
            // Must be a name in recipes(); it also begins the file name.
            const char* recipe;
            // The recipe is called with 0 up to one less than this; 0 would leave an empty Group.
            int variations;
            // Only adds the loop attribute to the list. The samples are made to repeat by the
            // recipe, so pair true with a recipe that ends in loopFade().
            bool loop;
        };

        // The game's sound groups by id: digging, fluids, objects, the interface, the results.
        const std::vector<GroupDefinition>& groupDefinitions()
        {
            static const std::vector<GroupDefinition> groups = {
                {0, "dig", 3, false},       {1, "dig_loop", 1, true},    {2, "click", 1, false},
                {3, "click", 1, false},     {6, "pop", 1, false},        {7, "pop", 1, false},
                {10, "chime", 2, false},    {11, "chime", 2, false},     {12, "sad", 1, false},
                {13, "chime", 1, false},    {14, "chime", 2, false},     {15, "sad", 1, false},
                {16, "pop", 1, false},      {20, "pop", 2, false},       {22, "pop", 1, false},
                {23, "pop", 1, false},      {50, "fizz", 2, false},      {51, "fizz", 1, false},
                {52, "fizz_loop", 1, true}, {71, "whoosh", 1, false},    {80, "whoosh", 2, false},
                {81, "drip", 2, false},     {82, "splash", 3, false},    {83, "fizz", 2, false},
                {84, "whoosh", 2, false},   {90, "drip", 2, false},      {91, "drip", 1, false},
                {100, "break", 1, false},   {101, "break", 1, false},    {102, "fizz", 1, false},
                {110, "click", 1, false},   {111, "click", 1, false},    {112, "gear", 1, false},
                {113, "click", 2, false},   {120, "chime", 1, false},    {121, "chime", 1, false},
                {122, "splash", 1, false},  {123, "chime", 1, false},    {129, "chime", 1, false},
                {139, "click", 1, false},   {140, "click", 2, false},    {141, "pop", 2, false},
                {142, "click", 1, false},   {143, "pop", 1, false},      {144, "chime", 1, false},
                {201, "fanfare", 1, false}, {207, "fanfare", 1, false},  {220, "pop", 1, false},
                {250, "hum_loop", 1, true}, {251, "whoosh", 1, false},   {260, "hum_loop", 1, true},
                {261, "whoosh", 1, false},  {262, "thud", 3, false},     {263, "hum_loop", 1, true},
                {350, "gear", 1, false},    {400, "chime", 1, false},    {533, "click", 1, false},
                {604, "splash", 2, false},  {605, "rain_loop", 1, true}, {606, "pop", 2, false},
                {607, "whoosh", 2, false},  {608, "whoosh", 1, false},   {700, "fanfare", 1, false},
                {701, "chime", 1, false},   {702, "fanfare", 1, false},
            };
            return groups;
        }

        /// The number of different tunes.
        constexpr int THEMES = 3;

        struct MusicGroupDefinition
        {
            // Numbered apart from the sound groups: these stand inside the Music element, and 0 to
            // 3, 6 and 7 occur in both lists.
            int id;
            int tracks;     ///< tunes in turn from `firstTheme`
            int firstTheme;
        };

        // The game's music groups by id: the menus (0, 1), the level selects and results (2, 3), the levels
        // of the two storylines with the tracks they rotate through (4, 5), bonus levels (6) and the hub (7).
        // The hub's three layered groups (0, 1, 7) each have a tune of their own.
        const std::vector<MusicGroupDefinition>& musicGroupDefinitions()
        {
            // Group 5, {5, 2, 1}, takes tunes 1 and 2, which are theme_2.wav and theme_3.wav,
            // since tunes count from 0 and file names from 1.
            static const std::vector<MusicGroupDefinition> groups = {
                {0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, 0}, {4, 3, 0}, {5, 2, 1}, {6, 1, 1}, {7, 1, 2},
            };
            return groups;
        }

        // A short looping tune of triangle notes over a soft bass, one of THEMES.
        Synth musicTrack(int theme)
        {
            // Has to equal the 32 beats of 0.25 s drawn below.
            const float seconds = 8.0f;
            Synth s(seconds);
            // A major pentatonic scale from middle C over ten notes' span; the patterns hold
            // indices into it, so they must stay within 0 to 7.
            const float scale[] = {262, 294, 330, 392, 440, 523, 587, 659};
            // One row per tune. If THEMES grows without a new row, the missing one is filled with
            // zeros and the tune repeats the lowest note.
            const int patterns[THEMES][8] = {{0, 2, 4, 5, 4, 2, 3, 1}, {5, 4, 2, 0, 2, 3, 4, 2}, {0, 4, 5, 7, 5, 4, 2, 4}};
            for (int beat = 0; beat < 32; ++beat)
            {
                // The eight-note pattern is played four times, once every two seconds. The theme
                // is used as an index as it comes, so callers keep it from 0 to THEMES - 1.
                const float note = scale[patterns[theme][beat % 8]];
                s.tone(Synth::TRIANGLE, beat * 0.25f, 0.24f, note, note, 0.35f, 0.01f);
                // One bass note a second, an octave below the melody: in tune 0, beat 4 plays 440
                // over 220. The last starts at 7 s and ends at 7.9 s, before the track does.
                if (beat % 4 == 0)
                    s.tone(Synth::SINE, beat * 0.25f, 0.9f, note / 2, note / 2, 0.3f, 0.02f);
            }
            s.loopFade(0.01f);
            // Levelled after the fade, on the finished samples, and here rather than in
            // generateSounds(), which encodes tracks as they come.
            s.normalise(0.6f);
            return s;
        }

        // Writes the wave files and builds their XML entries in the same pass, so the list and the
        // files share one source for each path.
        bool generateSounds(GenerationContext& context)
        {
            bool ok = true;
            XmlText xml;
            xml.open("SoundList");
            for (const GroupDefinition& group : groupDefinitions())
            {
                Attributes attributes = {{"id", std::to_string(group.id)}};
                if (group.loop)
                    attributes.push_back({"loop", "true"});
                xml.open("Group", attributes);
                for (int v = 0; v < group.variations; ++v)
                {
                    // For group 0 the third variation becomes /Pondle/Audio/SFX/dig_0_2.wav.
                    const std::string path = "/Pondle/Audio/SFX/" + std::string(group.recipe) + "_" +
                                             std::to_string(group.id) + "_" + std::to_string(v) + ".wav";
                    Synth sound = recipes().at(group.recipe)(v);
                    // Recipes set the balance between their layers; the overall level is evened
                    // out here, before encoding.
                    sound.normalise();
                    // The write stands left of && so that it still runs after an earlier failure;
                    // ok only remembers that something failed.
                    ok = context.tree.write(path, sound.encodeWav()) && ok;
                    xml.leaf("Sound", {{"filename", path}});
                }
                xml.close();
            }
            const std::string voice = "/Pondle/Audio/VO/vo_pondle_hello.wav";
            // Variation 2 is used by no sound group, as the chime groups stop at 0 and 1, so this
            // line has a pitch of its own (985.6).
            Synth line = recipes().at("chime")(2);
            line.normalise();
            ok = context.tree.write(voice, line.encodeWav()) && ok;
            xml.open("Group", {{"id", "900"}, {"isVO", "true"}});
            xml.leaf("Sound", {{"filename", voice}});
            xml.close();
            std::vector<std::string> themes;
            for (int theme = 0; theme < THEMES; ++theme)
            {
                // Filled before the Music element is built, because the groups there pick their
                // paths from this vector by tune index.
                themes.push_back("/Pondle/Audio/Music/theme_" + std::to_string(theme + 1) + ".wav");
                ok = context.tree.write(themes.back(), musicTrack(theme).encodeWav()) && ok;
            }
            xml.open("Music");
            for (const MusicGroupDefinition& group : musicGroupDefinitions())
            {
                xml.open("Group", {{"id", std::to_string(group.id)}});
                // The index wraps round the tunes: a group of two tracks starting at 2 would get
                // tunes 2 and 0.
                for (int track = 0; track < group.tracks; ++track)
                    xml.leaf("Track", {{"filename", themes[std::size_t((group.firstTheme + track) % THEMES)]}});
                xml.close();
            }
            xml.close();
            // The list goes out last, once all entries are in it, and is written even if a wave
            // file failed; the result is still false then.
            return context.tree.write("/Pondle/Audio/sounds.xml", xml.str()) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("sounds", ORDER_ASSETS, generateSounds);
} // namespace PondleContent
