// AppCore::IDataManager: the persistence service as other code sees it.
#pragma once

namespace AppCore {

class IPrefsManager;
class DataContainer;

class IDataManager {
public:
    virtual ~IDataManager() = default;

    virtual IPrefsManager& EncryptedPrefsManager() = 0;
    virtual IPrefsManager& DefaultPrefsManager() = 0;
    virtual AppCore::DataContainer& DataContainer() = 0;
};

}  // namespace AppCore
