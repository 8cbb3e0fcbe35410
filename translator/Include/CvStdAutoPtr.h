#pragma once

// Sole owner of one object, deleted through its destructor when the owner goes. Ownership moves
// only through release and reset.

template <class T> class CvStdAutoPtr {
public:
    explicit CvStdAutoPtr(T* p = nullptr) : m_object(p) {}
    CvStdAutoPtr(const CvStdAutoPtr&) = delete;
    CvStdAutoPtr& operator=(const CvStdAutoPtr&) = delete;

    ~CvStdAutoPtr() {
        delete m_object;
        m_object = nullptr;
    }

    // Deletes the owned object unless it is p, then owns p.
    void reset(T* p) {
        if (m_object != p)
            delete m_object;
        m_object = p;
    }

    // Gives up ownership without deleting.
    T* release() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object;
};
