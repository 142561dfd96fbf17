// A bilingual label: takes its Russian or English text each time it is shown.
#pragma once

#include <string>

#include "platform/object.hpp"

class LanguageTextChanger : public platform::Component {
public:
    std::string rus;
    std::string eng;

    void OnStart() override { Apply(); }
    void OnAppear() override { Apply(); }

private:
    void Apply();
};
