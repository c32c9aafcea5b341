#pragma once

// The whole audio kit: systems, sounds, channels and channel groups.
#include "AudioKit/Channel.h"
#include "AudioKit/ChannelGroup.h"
#include "AudioKit/Result.h"
#include "AudioKit/Sound.h"
#include "AudioKit/System.h"
#include "AudioKit/Types.h"
