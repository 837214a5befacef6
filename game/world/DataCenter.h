#pragma once
// DataCenter: the state of one match. This file holds the parts the core services need so
// far (the follow camera handed over at start, the match's sound table); the match state
// itself (coins, power, the map object, the mode ...) joins it here.
#include <map>
#include <memory>
#include <string>

#include "engine/render/FollowCamera.h"
#include "engine/scene/GameObject.h"
#include "game/core/Singleton.h"
#include "game/core/StandIns.h"

class DataCenter : public Singleton<DataCenter> {
public:
    /// The follow camera (set by GameMain when the scene is created).
    eng::Ref<eng::FollowCamera> _followCamera;
    /// The object that stands for the follow camera's bounds (set by GameMain); the bounds
    /// themselves are the follow camera's polygon (FollowCamera::SetBoundsPolygon).
    eng::Ref<eng::GameObject> _cineBox;

    /// The seven game sounds by name; made anew at every match set-up.
    std::map<std::string, std::shared_ptr<parts::AudioClip>> audioDic;

    /// Makes audioDic anew: each name of StringCon::Musics loaded from Music/ (a missing clip is
    /// stored empty, after the loader's error). Part of the match set-up.
    void InitAudioDic();
    /// The clip stored under `name`; "Warning is Name" in the log and nullptr when there is none.
    std::shared_ptr<parts::AudioClip> FindAudio(const std::string& name) const;
};
