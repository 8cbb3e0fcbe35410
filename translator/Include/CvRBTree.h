#pragma once

// An ordered tree of (double key, unsigned payload) entries with duplicate keys kept in insertion
// order: the range index where keys are distances searched with a tolerance. A red-black tree
// under a header node whose parent is the root, whose left is the smallest node and whose right
// the largest; the header also serves as the end of every walk.

#include "CvCommon.h"
#include "iwos_ErrorMessage.h"

class CvRBTree : public CvNewDelete {
public:
    struct Entry {
        double key;
        unsigned payload;
    };

    struct Node {
        unsigned char colour; // kRed or kBlack
        Node* parent;
        Node* left;
        Node* right;
        double key;
        unsigned payload;
    };
    static constexpr unsigned char kRed = 0;
    static constexpr unsigned char kBlack = 1;

    // An empty tree; when its header cannot be allocated the failure is reported to the kit's
    // error hook and GetHeader gives null, which the owner must test.
    CvRBTree() {
        m_header = NewNode();
        if (!m_header) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return;
        }
        m_header->colour = kRed;
        m_header->parent = nullptr;
        m_header->left = m_header;
        m_header->right = m_header;
    }

    CvRBTree(const CvRBTree&) = delete;
    CvRBTree& operator=(const CvRBTree&) = delete;

    ~CvRBTree() {
        if (!m_header)
            return;
        DeleteSubtree(m_header->parent);
        m_header->parent = nullptr;
        m_header->left = m_header->right = m_header;
        CvFree(m_header);
    }

    // The header: the end of every walk; null when the tree could not be set up.
    const Node* GetHeader() const { return m_header; }
    unsigned size() const { return m_size; }

    // The smallest node, or the header when the tree is empty.
    const Node* begin() const { return m_header->left; }

    // Adds e after every entry with an equal key; 1000, or 1002 when no node can be had (the
    // tree is then unchanged).
    long insert(const Entry& e) {
        Node* parent = m_header;
        for (Node* x = m_header->parent; x;) {
            parent = x;
            x = e.key < x->key ? x->left : x->right;
        }
        Node* node = NewNode();
        if (!node) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return 1002;
        }
        node->key = e.key;
        node->payload = e.payload;
        node->colour = kRed;
        node->parent = parent;
        node->left = node->right = nullptr;
        if (parent == m_header) {
            m_header->parent = node;
            m_header->left = m_header->right = node;
        } else if (e.key < parent->key) {
            parent->left = node;
            if (parent == m_header->left)
                m_header->left = node;
        } else {
            parent->right = node;
            if (parent == m_header->right)
                m_header->right = node;
        }
        Rebalance(node);
        ++m_size;
        return 1000;
    }

    // The first node whose key is not less than key, or the header.
    const Node* lower_bound(double key) const { return Bound(key, false); }

    // The first node whose key is greater than key, or the header.
    const Node* upper_bound(double key) const { return Bound(key, true); }

    // The node after node in key order (equal keys in insertion order); the header after the
    // largest node.
    static const Node* Next(const Node* node) {
        if (node->right) {
            node = node->right;
            while (node->left)
                node = node->left;
            return node;
        }
        const Node* parent = node->parent;
        while (node == parent->right) {
            node = parent;
            parent = parent->parent;
        }
        // Climbing from the largest node ends at the header; when the root is the largest node
        // the climb passes the header once and must stop there.
        return node->right != parent ? parent : node;
    }

private:
    static constexpr const char* kSourceFile = "..\\Include\\CvRBTree";

    static Node* NewNode() { return static_cast<Node*>(CvAllocate(1, sizeof(Node))); }

    // Right subtrees by recursion, left ones by iteration, so that the recursion goes only as
    // deep as the tree is high.
    static void DeleteSubtree(Node* node) {
        while (node) {
            DeleteSubtree(node->right);
            Node* left = node->left;
            CvFree(node);
            node = left;
        }
    }

    // The first node whose key is greater than key (above) or not less than key, or the header.
    const Node* Bound(double key, bool above) const {
        const Node* bound = m_header;
        for (const Node* x = m_header->parent; x;) {
            if (above ? key < x->key : !(x->key < key)) {
                bound = x;
                x = x->left;
            } else {
                x = x->right;
            }
        }
        return bound;
    }

    Node*& Root() { return m_header->parent; }

    static Node*& Child(Node* node, bool left) { return left ? node->left : node->right; }

    // Turns the subtree at x towards `left`: x's child on the other side takes x's place and x
    // becomes its child on the `left` side.
    void Rotate(Node* x, bool left) {
        Node* y = Child(x, !left);
        Child(x, !left) = Child(y, left);
        if (Child(y, left))
            Child(y, left)->parent = x;
        y->parent = x->parent;
        if (x == Root())
            Root() = y;
        else
            Child(x->parent, x == x->parent->left) = y;
        Child(y, left) = x;
        x->parent = y;
    }

    // The standard red-black insertion repair: recolour while parent and uncle are red,
    // otherwise one or two rotations; the root ends black.
    void Rebalance(Node* x) {
        while (x != Root() && x->parent->colour == kRed) {
            Node* parent = x->parent;
            Node* grandparent = parent->parent;
            const bool parentIsLeft = parent == grandparent->left;
            Node* uncle = Child(grandparent, !parentIsLeft);
            if (uncle && uncle->colour == kRed) {
                parent->colour = kBlack;
                uncle->colour = kBlack;
                grandparent->colour = kRed;
                x = grandparent;
                continue;
            }
            if (x == Child(parent, !parentIsLeft)) {
                x = parent;
                Rotate(x, parentIsLeft);
                parent = x->parent;
            }
            parent->colour = kBlack;
            grandparent->colour = kRed;
            Rotate(grandparent, !parentIsLeft);
        }
        Root()->colour = kBlack;
    }

    Node* m_header;
    unsigned m_size = 0;
};
