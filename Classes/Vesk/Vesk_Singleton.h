#pragma once
// Lazily created process-wide objects. The instance is stored before its
// onInit runs, so onInit may itself call getInstance() and receives the
// object under construction; an onInit that answers false deletes the
// instance again and the next getInstance() tries anew.

template <class T, class Base>
class Vesk_Singleton : public Base {
public:
    ~Vesk_Singleton() override = default;

    virtual bool onInit() { return true; }

    // Null while onInit refuses; callers test the result.
    static T* getInstance() {
        if (g_pInstance == nullptr) {
            g_pInstance = new T();
            if (!g_pInstance->onInit()) {
                delete g_pInstance;
                g_pInstance = nullptr;
            }
        }
        return g_pInstance;
    }

    static void releaseInstance() {
        if (g_pInstance != nullptr) {
            delete g_pInstance;
            g_pInstance = nullptr;
        }
    }

    static bool hasInstance() { return g_pInstance != nullptr; }

protected:
    Vesk_Singleton() = default;

    static T* g_pInstance;
};

template <class T, class Base>
T* Vesk_Singleton<T, Base>::g_pInstance = nullptr;
