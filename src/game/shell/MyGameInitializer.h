#pragma once

#include "game/shell/NodeTemplate.h"
#include "platform/scene/Component.h"

namespace HornRush {

// The bootstrap every scene carries: records the install date on the very first start and makes
// sure exactly one game manager (and one connector) exists, whichever scene the app starts in.
class MyGameInitializer : public Platform::Component {
public:
    // Templates assigned in the scene; either may be empty.
    NodeTemplate connectorTemplate;
    NodeTemplate gameManagerTemplate;

    static constexpr const char* kConnectorName = "SFS_Connector";
    static constexpr const char* kGameManagerName = "GameManager";

protected:
    void Awake() override;
};

}  // namespace HornRush
