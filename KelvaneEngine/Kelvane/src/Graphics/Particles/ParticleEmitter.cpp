/*
 * Spawns particles with properties drawn at random from ranges, and has a particle set move and
 * draw them. The ranges come from setters or from an XML file, which is checked as a whole before
 * it is applied through those same setters. Each update turns elapsed time into spawn events,
 * advances the set and then adds gravity for the next step. An event picks a zone and a heading
 * and fills one ring of particles. All chance comes from std::rand(), so the number and order of
 * the draws decide what a seeded run shows.
 */
#include <Kelvane/Graphics/Particles/ParticleEmitter.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    namespace
    {
        // Pi / 180.
        const float EMITTER_DEGREES_TO_RADIANS = 0.017453292f;
        const int EMITTER_LAYER = 100;

        // rand() % 10001 as a fraction 0 .. 1 in steps of 0.0001: both ends of a range are reachable.
        float emitterRandomFraction()
        {
            return 0.0001f * static_cast<float>(std::rand() % 10001);
        }

        // Interpolates between the ends: for 2 to 6, a fraction of 0.25 gives 3. A range with
        // equal ends still uses up one std::rand() call, so narrowing a range does not shift the
        // draws that follow.
        float emitterDraw(float min, float max)
        {
            return min + (max - min) * emitterRandomFraction();
        }

        Vector2 emitterDraw(const Vector2& min, const Vector2& max)
        {
            // Drawn in two statements because C++ leaves the order of evaluating function
            // arguments open. Inside a single call, x and y could trade their random numbers from
            // one compiler to another.
            const float x = emitterDraw(min.x, max.x);
            const float y = emitterDraw(min.y, max.y);
            return Vector2(x, y);
        }

        // 1 / (a draw of the rate), 0 (spawn nothing) when the draw is 0.
        float emitterSpawnInterval(float minPPS, float maxPPS)
        {
            // A draw of 50 per second gives an interval of 0.02 seconds. The zero case avoids the
            // division, and update() reads an interval of 0 as no spawning.
            const float pps = emitterDraw(minPPS, maxPPS);
            return pps == 0.0f ? 0.0f : 1.0f / pps;
        }

        bool emitterAttribute(const XMLDocument::Iterator& element, const char* name, Property& out)
        {
            return element.getAttribute(name, out);
        }

        // The fallback applies when the attribute is missing; one that is present is converted by
        // Property.
        float emitterFloat(const XMLDocument::Iterator& element, const char* name, float fallback)
        {
            Property value;
            return emitterAttribute(element, name, value) ? value.asFloat() : fallback;
        }

        int emitterInt(const XMLDocument::Iterator& element, const char* name, int fallback)
        {
            Property value;
            return emitterAttribute(element, name, value) ? value.asInt() : fallback;
        }

        Vector2 emitterVector(const XMLDocument::Iterator& element, const char* name, const Vector2& fallback)
        {
            Property value;
            return emitterAttribute(element, name, value) ? value.asVector2() : fallback;
        }

        // A float range from `minName` and `maxName`; a missing maximum takes the minimum.
        std::pair<float, float> emitterFloatRange(const XMLDocument::Iterator& element, const char* minName,
                                           const char* maxName)
        {
            // A lone min of 3 gives 3 to 3, a lone max of 5 gives 0 to 5, and neither gives 0 to
            // 0.
            const float min = emitterFloat(element, minName, 0.0f);
            return std::make_pair(min, emitterFloat(element, maxName, min));
        }

        // Same rule as for float ranges: min by itself fixes both ends, and with both missing each
        // is a default Vector2.
        std::pair<Vector2, Vector2> emitterVectorRange(const XMLDocument::Iterator& element)
        {
            const Vector2 min = emitterVector(element, "min", Vector2());
            return std::make_pair(min, emitterVector(element, "max", min));
        }

        // 360 itself is refused, and so is a span across zero such as 350 to 10, because its ends
        // are out of order. A NaN fails too, as every comparison with it is false.
        bool emitterDegreeRange(const std::pair<float, float>& range)
        {
            return range.first >= 0.0f && range.first < 360.0f && range.second >= 0.0f && range.second < 360.0f &&
                   range.first <= range.second;
        }

        // Numbers in an emitter file are sizes, speeds, rates and times; anything larger is a damaged file, and
        // would overflow once turned into a count or a frame.
        const double EMITTER_LARGEST_NUMBER = 1e9;

        // The first attribute of `element` or below holding a number that is not finite or beyond the largest;
        // empty when there is none. Names and paths are text and are not looked at.
        std::string emitterNumberFault(const XMLDocument::Iterator& element)
        {
            // An element's own attributes are checked before its children, so the fault reported
            // is the first in document order.
            for (XMLDocument::AttributeIterator attribute(element.mCurrentNode); attribute.mCurrentAttribute;
                 ++attribute)
            {
                const std::string name = attribute.getName();
                if (name == "name" || name == "path")
                    continue;
                const std::string text = attribute.getValue().asString();
                const char* at = text.c_str();
                while (*at)
                {
                    char* end = nullptr;
                    // strtod moves on past each number it reads, so a value with several is tested
                    // in full: in "4 1e12" the 4 passes and the second number is beyond 1e9. It
                    // also accepts the words for infinity and NaN, which the isfinite test
                    // catches.
                    const double value = std::strtod(at, &end);
                    // When nothing was read, end stays at the same place, and without this exit
                    // the loop would never finish.
                    if (end == at)
                        break; // not a number: whatever reads it takes its own fallback
                    if (!std::isfinite(value) || std::fabs(value) > EMITTER_LARGEST_NUMBER)
                        return element.getNodeName() + " " + name + " holds " + text +
                               ", which is not a usable number";
                    at = end;
                }
            }
            for (XMLDocument::Iterator child = element.getChildIterator(); child.mCurrentNode; ++child)
            {
                const std::string fault = emitterNumberFault(child);
                if (!fault.empty())
                    return fault;
            }
            return std::string();
        }

        // A ring larger than the largest pool could never be drawn whole, and each of its particles takes its
        // draws at every spawn, pool full or not.
        std::string ringFault(const XMLDocument::Iterator& zones)
        {
            for (XMLDocument::NamedIterator zone = zones.getChildNamedIterator("EmitterZone"); zone.mCurrentNode; ++zone)
            {
                // A zone without the attribute counts as a ring of one. Zero and negative values
                // pass, since the loop in _spawn() then makes no particles.
                const int ring = emitterInt(XMLDocument::Iterator(zone.mCurrentNode), "ringparticles", 1);
                if (ring > ParticleEmitter::MOST_PARTICLES)
                    return "EmitterZone ringparticles " + std::to_string(ring) + " is past the largest pool, " +
                           std::to_string(ParticleEmitter::MOST_PARTICLES);
            }
            return std::string();
        }

        // The "Particles" children whose min must not exceed their max.
        const char* const EMITTER_ORDERED_RANGES[] = {"Speed", "ScreenSpeed", "ParticlesPerSecond", "Mass",
                                              "Omega", "LifeTime",    "FadeTime"};
    }

    // A negative n becomes 0 before the cast, as -1 would turn into a pool of billions. The
    // remaining count of -1 means no limit. The emitter starts inactive and with an interval of 0,
    // and either of these alone keeps update() from spawning.
    ParticleEmitter::ParticleEmitter(int n)
        : Node(), mApexSizeMin(1.0f, 1.0f), mApexSizeMax(1.0f, 1.0f), mStartSizeMin(1.0f, 1.0f),
          mStartSizeMax(1.0f, 1.0f), mGrowToSizeMin(1.0f, 1.0f), mGrowToSizeMax(1.0f, 1.0f), mSpeedMin(0.0f),
          mSpeedMax(0.0f), mScreenSpeedMin(0.0f), mScreenSpeedMax(0.0f), mParticlesPerSecondMin(0.0f),
          mParticlesPerSecondMax(0.0f), mMassMin(1.0f), mMassMax(1.0f), mAngleMin(0.0f), mAngleMax(0.0f),
          mOmegaMin(0.0f), mOmegaMax(0.0f), mLifeTimeMin(0.0f), mLifeTimeMax(0.0f), mFadeTimeMin(0.5f),
          mFadeTimeMax(0.5f), mGravity(0.0f, 0.0f), mApexStart(0.0f), mApexEnd(0.0f), mEaseIntoApex(false),
          mEaseOutOfApex(false), mSpawnInterval(0.0f), mSpawnAccumulator(0.0f), mVerticalSign(1.0f),
          mRemainingParticleCount(-1), mParticleSet(static_cast<unsigned>(n < 0 ? 0 : n)), mHasGravity(false),
          mActive(false), mScreenSpace(false)
    {
    }

    // Takes the node out of its parent's child list. The list is linked one way only, so the
    // sibling before this one has to be found by walking from the first child.
    ParticleEmitter::~ParticleEmitter()
    {
        if (!mParent)
            return;
        if (mParent->getFirstChild() == this)
            mParent->setFirstChild(mNextSibling);
        else
        {
            PCSNode* previous = mParent->getFirstChild();
            while (previous && previous->getNextSibling() != this)
                previous = previous->getNextSibling();
            if (previous)
                previous->setNextSibling(mNextSibling);
        }
        // The base class destructors run after this one and find the node already detached.
        mParent = nullptr;
        mNextSibling = nullptr;
    }

    // ---- loading ------------------------------------------------------------------------------------------

    void ParticleEmitter::loadFromXML(const std::string& path, SharedPtr<Callback> callback)
    {
        // Stored before the read is started, so it is in place whenever _xmlFileLoaded() runs.
        mLoadCallback = callback;
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &ParticleEmitter::_xmlFileLoaded),
                                                PropertyList(), FileManager::PP_PlatformSpecific);
    }

    // Receives the finished read, applies the file if it is usable and reports one of three
    // results: success, not found or unreadable. The callback is invoked for failures too. It gets
    // a pointer to a local variable, so it has to copy the result if it wants to keep it.
    void ParticleEmitter::_xmlFileLoaded(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        int result = LR_Success;
        if (read->result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::ERROR, "ParticleEmitter: emitter file %s not found\n",
                           read->path.c_str());
            result = LR_NotFound;
        }
        else
        {
            XMLDocument document(read->buffer, read->length, "Emitter");
            if (!document.mXMLDocument || !document.mRootNode)
            {
                Logger::printf("Kelvane", Logger::ERROR, "ParticleEmitter: emitter file %s is not an Emitter document\n",
                               read->path.c_str());
                result = LR_Unreadable;
            }
            else
            {
                // Checked whole before anything is applied, so a bad file leaves the emitter as it was.
                const std::string fault = _findMalformedValue(document);
                if (!fault.empty())
                {
                    Logger::printf("Kelvane", Logger::ERROR, "ParticleEmitter: emitter file %s: %s\n",
                                   read->path.c_str(), fault.c_str());
                    result = LR_Unreadable;
                }
                else
                    _readDocument(document);
            }
        }
        // Done for every outcome, and only after the document parsed from the buffer has gone out
        // of scope. Clearing the pointer keeps freed memory from being reached through the read
        // parameters.
        delete[] read->buffer;
        read->buffer = nullptr;
        if (mLoadCallback)
        {
            // Held for the call: the callback may load another file into this emitter.
            SharedPtr<Callback> callback = mLoadCallback;
            callback->invoke(&result);
        }
    }

    // Returns a description of the first fault, or an empty string for a usable file. It must look
    // at the same elements, with the same fallbacks, as the reading methods below: a range that
    // slipped past here would run into the assertion of its setter with half the file already
    // applied.
    std::string ParticleEmitter::_findMalformedValue(const XMLDocument& document)
    {
        const XMLDocument::Iterator root = document.getRootIterator();
        // Comes first because the checks after it turn attributes into ints, which needs numbers
        // of a sane size.
        const std::string numberFault = emitterNumberFault(root);
        if (!numberFault.empty())
            return numberFault;
        const int pool = emitterInt(root, "maxParticles", 0);
        // _readDocument() casts this value to unsigned, where a negative one would become a huge
        // pool.
        if (pool < 0)
            return "maxParticles must not be negative";
        if (pool > MOST_PARTICLES)
            return "maxParticles " + std::to_string(pool) + " is past the largest pool, " +
                   std::to_string(MOST_PARTICLES);
        for (XMLDocument::NamedIterator zones = root.getChildNamedIterator("EmitterZones"); zones.mCurrentNode;
             ++zones)
        {
            const std::string fault = ringFault(XMLDocument::Iterator(zones.mCurrentNode));
            if (!fault.empty())
                return fault;
        }
        for (XMLDocument::Iterator element = root.getChildIterator(); element.mCurrentNode; ++element)
        {
            if (element.getNodeName() != "Particles")
                continue;
            // Size, StartSize and GrowToSize are not tested for order: their setters accept ends
            // either way round, and emitterDraw() interpolates from larger to smaller just as
            // well.
            for (XMLDocument::Iterator item = element.getChildIterator(); item.mCurrentNode; ++item)
            {
                const std::string name = item.getNodeName();
                for (const char* ordered : EMITTER_ORDERED_RANGES)
                {
                    if (name != ordered)
                        continue;
                    const std::pair<float, float> range = emitterFloatRange(item, "min", "max");
                    // Written as a negated <= so that a NaN, which compares false with everything,
                    // would count as a fault as well.
                    if (!(range.first <= range.second))
                        return name + " min exceeds max";
                }
                if (name == "Angle" && !emitterDegreeRange(emitterFloatRange(item, "min", "max")))
                    return "Angle must lie in [0, 360) with min <= max";
                if (name == "Apex")
                {
                    const std::pair<float, float> span = emitterFloatRange(item, "start", "end");
                    if (!(span.first <= span.second))
                        return "Apex start exceeds end";
                }
                if (name == "Directions")
                {
                    for (XMLDocument::NamedIterator direction = item.getChildNamedIterator("Direction");
                         direction.mCurrentNode; ++direction)
                    {
                        XMLDocument::Iterator at(direction.mCurrentNode);
                        // The same condition is asserted by addDirectionRangeDegrees(), which
                        // receives this range when the file is read.
                        if (!emitterDegreeRange(emitterFloatRange(at, "min", "max")))
                            return "Direction must lie in [0, 360) with min <= max";
                    }
                }
            }
        }
        return std::string();
    }

    // Applies a document that _findMalformedValue() has passed. Zones, textures and direction
    // ranges are appended to those the emitter already holds, while other settings are
    // overwritten. Sections with unknown names are ignored, and the settings of a missing section
    // stay as they are.
    void ParticleEmitter::_readDocument(const XMLDocument& document)
    {
        const XMLDocument::Iterator root = document.getRootIterator();
        Property name;
        if (emitterAttribute(root, "name", name))
            setName(name.asString());
        // Unlike the sections, these two are set by every load: a file without maxParticles gets a
        // pool of 0, and one without active switches the emitter off.
        mParticleSet.initParticles(static_cast<unsigned>(emitterInt(root, "maxParticles", 0)));
        mActive = emitterInt(root, "active", 0) != 0;

        for (XMLDocument::Iterator element = root.getChildIterator(); element.mCurrentNode; ++element)
        {
            const std::string section = element.getNodeName();
            if (section == "EmitterZones")
                _readZones(element);
            else if (section == "Textures")
                _readTextures(element);
            else if (section == "Gravity")
                setGravity(emitterVector(element, "force", Vector2()));
            else if (section == "Particles")
                _readParticles(element);
        }
    }

    void ParticleEmitter::_readZones(const XMLDocument::Iterator& section)
    {
        for (XMLDocument::NamedIterator zoneAt = section.getChildNamedIterator("EmitterZone"); zoneAt.mCurrentNode;
             ++zoneAt)
        {
            const XMLDocument::Iterator z(zoneAt.mCurrentNode);
            // A fresh zone supplies the fallbacks, so an attribute left out keeps the default of
            // EmitterZone.
            EmitterZone zone;
            zone.mPosition = emitterVector(z, "position", zone.mPosition);
            zone.mRadius = emitterFloat(z, "radius", zone.mRadius);
            zone.mRect = emitterVector(z, "rect", zone.mRect);
            zone.mRingParticles = emitterInt(z, "ringparticles", zone.mRingParticles);
            zone.mRingRadius = emitterFloat(z, "ringradius", zone.mRingRadius);
            mZones.push_back(zone);
        }
    }

    void ParticleEmitter::_readTextures(const XMLDocument::Iterator& section)
    {
        for (XMLDocument::NamedIterator textureAt = section.getChildNamedIterator("Texture"); textureAt.mCurrentNode;
             ++textureAt)
        {
            Property path;
            // Without a path nothing is added. _spawn() picks evenly among the entries, so listing
            // the same path twice doubles its share of the particles.
            if (!textureAt.getAttribute("path", path))
                continue;
            mTextures.push_back(TextureManager::getManager()->getTexture(path.asString(), SharedPtr<Callback>(),
                                                                         FileManager::PP_PlatformSpecific, false));
        }
    }

    void ParticleEmitter::_readParticles(const XMLDocument::Iterator& section)
    {
        // Falls back on the present count, which is -1 for a new emitter and so endless. The
        // number counts spawn events, not particles: 10 events with a ring of 6 ask for 60
        // particles.
        mRemainingParticleCount = emitterInt(section, "number", mRemainingParticleCount);
        for (XMLDocument::Iterator item = section.getChildIterator(); item.mCurrentNode; ++item)
        {
            const std::string key = item.getNodeName();
            if (key == "Size")
            {
                const std::pair<Vector2, Vector2> range = emitterVectorRange(item);
                // Size fills the grow-to range along with the apex range. Items are applied in
                // file order, so a GrowToSize element takes effect only if it comes after Size;
                // placed before, it is overwritten.
                setApexSizeRange(range.first, range.second);
                setGrowToSizeRange(range.first, range.second);
            }
            else if (key == "StartSize")
            {
                const std::pair<Vector2, Vector2> range = emitterVectorRange(item);
                setStartSizeRange(range.first, range.second);
            }
            else if (key == "GrowToSize")
            {
                const std::pair<Vector2, Vector2> range = emitterVectorRange(item);
                setGrowToSizeRange(range.first, range.second);
            }
            else if (key == "Directions")
            {
                for (XMLDocument::NamedIterator direction = item.getChildNamedIterator("Direction");
                     direction.mCurrentNode; ++direction)
                {
                    const std::pair<float, float> range =
                        emitterFloatRange(XMLDocument::Iterator(direction.mCurrentNode), "min", "max");
                    addDirectionRangeDegrees(range.first, range.second);
                }
            }
            else if (key == "Apex")
            {
                const std::pair<float, float> span = emitterFloatRange(item, "start", "end");
                setApexTimeSpan(span.first, span.second);
            }
            else if (key == "SizeSlerp")
            {
                // The end value falls back on the start value, so start="1" by itself switches on
                // easing on both sides of the apex.
                const int start = emitterInt(item, "start", 0);
                mEaseIntoApex = start != 0;
                mEaseOutOfApex = emitterInt(item, "end", start) != 0;
            }
            else
                _readParticleRange(item, key);
        }
    }

    // Handles the items that are a plain min and max pair; an unknown key changes nothing. An item
    // that is present but has no attributes sets its range to 0 to 0 instead of leaving it alone.
    void ParticleEmitter::_readParticleRange(const XMLDocument::Iterator& item, const std::string& key)
    {
        const std::pair<float, float> range = emitterFloatRange(item, "min", "max");
        if (key == "Speed")
            setSpeedRange(range.first, range.second);
        else if (key == "ScreenSpeed")
            setScreenSpeedRange(range.first, range.second);
        else if (key == "ParticlesPerSecond")
            setParticlesPerSecond(range.first, range.second);
        else if (key == "Mass")
            setMassRange(range.first, range.second);
        else if (key == "Angle")
            setAngleRange(range.first, range.second);
        else if (key == "Omega")
            setOmegaRange(range.first, range.second);
        else if (key == "LifeTime")
            setLifeTimeRange(range.first, range.second);
        else if (key == "FadeTime")
            setFadeTimeRange(range.first, range.second);
    }

    // ---- ranges --------------------------------------------------------------------------------------------

    namespace
    {
        template <typename T>
        void setRange(T& minField, T& maxField, const T& min, const T& max)
        {
            minField = min;
            maxField = max;
        }

        /// A range whose ends must come in order; `rule` is the assertion's text for one that does not.
        void setOrderedRange(float& minField, float& maxField, float min, float max, const char* rule)
        {
            KELVANE_ASSERT_MSG(min <= max, rule);
            setRange(minField, maxField, min, max);
        }
    }

    // Each call adds a range. _spawn() first picks one with equal chance, whatever its width, and
    // then draws within it: with 0 to 10 and 90 to 180, each receives about half of the events.
    void ParticleEmitter::addDirectionRangeDegrees(float min, float max)
    {
        KELVANE_ASSERT_MSG(min >= 0.0f && min < 360.0f && max >= 0.0f && max < 360.0f && min <= max,
                           "direction degrees in [0, 360) and min <= max");
        // Stored in radians because _spawn() passes the drawn value to std::cos and std::sin: 90
        // becomes about 1.5708.
        mDirectionRanges.push_back(std::make_pair(min * EMITTER_DEGREES_TO_RADIANS, max * EMITTER_DEGREES_TO_RADIANS));
    }

    // Kept in degrees, unlike the directions, and handed to the particle without conversion.
    void ParticleEmitter::setAngleRange(float min, float max)
    {
        KELVANE_ASSERT_MSG(min >= 0.0f && min < 360.0f && max >= 0.0f && max < 360.0f && min <= max,
                           "angle degrees in [0, 360) and min <= max");
        setRange(mAngleMin, mAngleMax, min, max);
    }

    void ParticleEmitter::setSpeedRange(float min, float max)
    {
        setOrderedRange(mSpeedMin, mSpeedMax, min, max, "minSpeed <= maxSpeed");
    }

    void ParticleEmitter::setScreenSpeedRange(float min, float max)
    {
        setOrderedRange(mScreenSpeedMin, mScreenSpeedMax, min, max, "minSpeed <= maxSpeed");
    }

    void ParticleEmitter::setParticlesPerSecond(float min, float max)
    {
        setOrderedRange(mParticlesPerSecondMin, mParticlesPerSecondMax, min, max, "minPPS <= maxPPS");
        // Draws the first interval at once, which uses up one std::rand() call; update() draws a
        // new one after each event. Setting 0 to 0 gives an interval of 0 and so stops the
        // spawning.
        mSpawnInterval = emitterSpawnInterval(min, max);
    }

    void ParticleEmitter::setMassRange(float min, float max)
    {
        setOrderedRange(mMassMin, mMassMax, min, max, "minMass <= maxMass");
    }

    void ParticleEmitter::setOmegaRange(float min, float max)
    {
        setOrderedRange(mOmegaMin, mOmegaMax, min, max, "minOmega <= maxOmega");
    }

    void ParticleEmitter::setLifeTimeRange(float min, float max)
    {
        setOrderedRange(mLifeTimeMin, mLifeTimeMax, min, max, "minLifeTime <= maxLifeTime");
    }

    void ParticleEmitter::setFadeTimeRange(float min, float max)
    {
        setOrderedRange(mFadeTimeMin, mFadeTimeMax, min, max, "minFadeTime <= maxFadeTime");
    }

    // These are not the two ends of a random range: _spawn() copies both, undrawn, into every
    // particle it takes.
    void ParticleEmitter::setApexTimeSpan(float start, float end)
    {
        setOrderedRange(mApexStart, mApexEnd, start, end, "startApexTime <= endApexTime");
    }

    void ParticleEmitter::setApexSizeRange(const Vector2& min, const Vector2& max)
    {
        setRange(mApexSizeMin, mApexSizeMax, min, max);
    }

    void ParticleEmitter::setStartSizeRange(const Vector2& min, const Vector2& max)
    {
        setRange(mStartSizeMin, mStartSizeMax, min, max);
    }

    void ParticleEmitter::setGrowToSizeRange(const Vector2& min, const Vector2& max)
    {
        setRange(mGrowToSizeMin, mGrowToSizeMax, min, max);
    }

    // Marks the emitter as having gravity even when the vector is zero. The mark is copied to
    // particles as they spawn, so those spawned before the first call are not pulled, while a
    // later change of the vector reaches all that carry it.
    void ParticleEmitter::setGravity(const Vector2& gravity)
    {
        mGravity = gravity;
        mHasGravity = true;
    }

    // ---- running -------------------------------------------------------------------------------------------

    void ParticleEmitter::update(float dt)
    {
        // A remaining count of 0 means the emitter has used up its events, and a negative one
        // means no limit. The interval is tested because it is the divisor below. Time is added
        // only inside this block, so an inactive emitter builds up no backlog.
        if (mActive && mRemainingParticleCount != 0 && mSpawnInterval != 0.0f)
        {
            mSpawnAccumulator += dt;
            // Held inside the int range: a rate absurdly high for the frame must not overflow the count.
            const float due = std::trunc(mSpawnAccumulator / mSpawnInterval);
            // With 0.05 seconds saved up and an interval of 0.02, 2.5 is cut to 2 events. The
            // comparison comes before the cast because converting a float outside the int range is
            // undefined.
            const int events = due >= static_cast<float>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(due);
            if (events >= 1)
            {
                // Has to happen before the loop, which replaces the interval the events were
                // counted with. In the example above 0.01 seconds stay behind for the next frame.
                mSpawnAccumulator -= mSpawnInterval * static_cast<float>(events);
                for (int e = 0; e < events; ++e)
                {
                    _spawn();
                    // The new interval does not alter the number of events in this frame; it
                    // counts from the next update on.
                    mSpawnInterval = emitterSpawnInterval(mParticlesPerSecondMin, mParticlesPerSecondMax);
                    // Only a positive count is decremented, so -1 stays endless. When it reaches 0
                    // the events still due in this frame are dropped.
                    if (mRemainingParticleCount > 0 && --mRemainingParticleCount == 0)
                        break;
                }
            }
        }

        // Runs after the spawning, so new particles already take part in the step of the frame
        // they were born in.
        mParticleSet.updateParticles(dt);

        // Added after the set has moved, so this pull first counts in the next update. The sign
        // scales both components.
        const Vector2 pull = mGravity * mVerticalSign;
        // The highest index is itself a valid slot, hence <=. Slots below it can be dead, so each
        // is checked.
        for (int i = 0; i <= mParticleSet.mHighestIndex; ++i)
        {
            Particle& p = mParticleSet.mParticles[static_cast<size_t>(i)];
            if (p.mAlive && p.mGravity)
                p.mAcceleration += pull;
        }
    }

    // The batch is dereferenced without a test and must not be null. The texture list goes along
    // because each particle carries an index into it.
    void ParticleEmitter::draw(SpriteBatch* batch)
    {
        mParticleSet.drawParticles(*batch, mTextures, Color::White, EMITTER_LAYER);
    }

    // Carries out one spawn event. The zone, the point and the base heading are shared by the
    // whole ring, while speed, sizes, mass, spin, times and texture are drawn for each particle.
    // Positions are in world space. The node's scale is applied to zone offsets and sizes, but not
    // to the speed.
    void ParticleEmitter::_spawn()
    {
        const Vector2 scale = getWorldScale2D();
        Vector2 point = getWorldPosition2D();
        int ringParticles = 1;
        float ringRadius = 0.0f;
        if (!mZones.empty())
        {
            // Zones are picked with equal chance whatever their area.
            const EmitterZone& zone = mZones[static_cast<size_t>(std::rand()) % mZones.size()];
            // The radius is drawn evenly, which makes the disc denser towards its centre: about
            // half of the points fall within half the radius, a quarter of the area.
            const float r = zone.mRadius * emitterRandomFraction();
            // The factor is 2 * pi / 10000, so the draws 0 to 10000 cover one full turn.
            const float theta = static_cast<float>(std::rand() % 10001) * 0.00062831852f;
            point += (zone.mPosition + Vector2(r * std::cos(theta), r * std::sin(theta))) * scale;
            const Vector2 half = zone.mRect * 0.5f;
            // Runs from +half down to -half: for a rect 10 wide, fractions of 0, 0.25 and 1 give
            // 5, 2.5 and -5. The offset is added to the one from the disc, so a zone may use both.
            const float jitterX = half.x - 2.0f * half.x * emitterRandomFraction();
            const float jitterY = half.y - 2.0f * half.y * emitterRandomFraction();
            point += Vector2(jitterX, jitterY) * scale;
            ringParticles = zone.mRingParticles;
            ringRadius = zone.mRingRadius;
        }

        // Without direction ranges the heading is along +x before the node's transform, and no
        // random number is used.
        float base = 0.0f;
        if (!mDirectionRanges.empty())
        {
            const std::pair<float, float>& range =
                mDirectionRanges[static_cast<size_t>(std::rand()) % mDirectionRanges.size()];
            base = emitterDraw(range.first, range.second);
        }

        for (int j = 0; j < ringParticles; ++j)
        {
            // Every draw is taken even when the pool turns out to be full, so a seeded run does not depend on it.
            const float speed = mScreenSpace ? emitterDraw(mScreenSpeedMin, mScreenSpeedMax)
                                             : emitterDraw(mSpeedMin, mSpeedMax);
            // The order of these statements belongs to the seeded sequence, so swapping two of
            // them changes every later particle. Each particle takes twelve draws, two for each
            // size, and one more for the texture if there are any.
            const Vector2 apexSize = emitterDraw(mApexSizeMin, mApexSizeMax) * scale;
            const Vector2 growToSize = emitterDraw(mGrowToSizeMin, mGrowToSizeMax) * scale;
            const Vector2 startSize = emitterDraw(mStartSizeMin, mStartSizeMax) * scale;
            const float mass = emitterDraw(mMassMin, mMassMax);
            const float angle = emitterDraw(mAngleMin, mAngleMax);
            const float omega = emitterDraw(mOmegaMin, mOmegaMax);
            const float lifetime = emitterDraw(mLifeTimeMin, mLifeTimeMax);
            const float fadeTime = emitterDraw(mFadeTimeMin, mFadeTimeMax);
            // Without textures there is nothing to choose from (and nothing will be drawn).
            const int textureIndex =
                mTextures.empty() ? 0 : static_cast<int>(static_cast<size_t>(std::rand()) % mTextures.size());

            // Spreads the ring evenly over a full turn: 4 particles get 0, 90, 180 and 270
            // degrees. A single one gets 0 and keeps the base heading.
            const float phi = static_cast<float>(j) * MathConstants::TWO_PI / static_cast<float>(ringParticles);
            Vector2 direction = transformVector(Vector2(std::cos(base + phi), std::sin(base + phi)));
            // Brought back to length 1 so that scale in the node's transform turns the heading
            // without changing the speed. A vector that has shrunk to almost nothing is left as it
            // is, to avoid dividing by zero.
            const float length = direction.length();
            if (length > 1e-8f)
                direction /= length;
            const Vector2 v = direction * speed;

            Vector2 position = point;
            // Places on the ring follow phi alone, while the headings are also turned by the base.
            // A single particle has no ring to sit on and is moved by the radius along its
            // heading, provided it has any speed.
            if (ringRadius > 0.0f)
            {
                if (ringParticles >= 2)
                    position += Vector2(ringRadius * std::cos(phi), ringRadius * std::sin(phi)) * scale;
                else if (v.length() > 1e-8f)
                    position += v / v.length() * ringRadius;
            }

            // A negative index means no slot was available. The loop goes on instead of ending, so
            // the rest of the ring still takes its draws.
            const int index = mParticleSet.takeParticle();
            if (index < 0)
                continue;
            Particle& p = mParticleSet.mParticles[static_cast<size_t>(index)];
            p.mMass = mass;
            // A mass of 0 gets an inverse of 0 instead of a division by zero.
            p.mInverseMass = mass != 0.0f ? 1.0f / mass : 0.0f;
            p.mAngle = angle;
            p.mPosition = position;
            // The starting speed is held in the gap between the two positions, while mVelocity
            // starts at zero. At speed 3 along +x, the previous position lies 3 units back on the
            // x axis.
            p.mPreviousPosition = position - v;
            p.mVelocity = Vector2(0.0f, 0.0f);
            // Starts clear; update() adds the first pull of gravity after the set has made its
            // step.
            p.mAcceleration = Vector2(0.0f, 0.0f);
            p.mSize = apexSize;
            p.mLifetime = lifetime;
            p.mTotalLifetime = lifetime;
            p.mOmega = omega;
            p.mTextureIndex = textureIndex;
            p.mAlive = true;
            p.mUserFlag = true;
            // Fixed at birth: update() looks at this flag of the particle, not at the emitter's.
            p.mGravity = mHasGravity;
            p.mStartSize = startSize;
            p.mGrowToSize = growToSize;
            p.mFadeOutTime = fadeTime;
            p.mApexStart = mApexStart;
            p.mApexEnd = mApexEnd;
            p.mEaseIntoApex = mEaseIntoApex;
            p.mEaseOutOfApex = mEaseOutOfApex;
        }
    }
}
