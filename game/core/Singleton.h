#pragma once
// The one, lazily created instance of a service class, reached through Ins.
// Instances live until the process ends; tests reset their state through each service.

template <class T>
class Singleton {
public:
    static T& Ins() {
        static T* instance = new T();  // never destroyed: services outlive the scene
        return *instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};
