#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

// A real web server on the loopback interface for the update checker's tests.

/// A raw HTTP/1.1 answer.
inline QByteArray http(int status, const QByteArray &body, const QByteArray &headers = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/rss+xml\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

/// An appcast with one item per (version, link) pair, the version on the item itself.
inline QByteArray feed(const QList<std::pair<QString, QString>> &items)
{
    QByteArray result = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Quillmint</title>)";
    for (const auto &[version, link] : items) {
        result += "<item><title>Quillmint " + version.toUtf8() + "</title><link>" + link.toUtf8()
            + "</link><sparkle:shortVersionString>" + version.toUtf8() + "</sparkle:shortVersionString></item>";
    }
    return result + "</channel></rss>";
}

/// A web server on 127.0.0.1 answering each path with fixed raw bytes; a path it does not know is
/// accepted and never answered.
class FeedServer : public QObject {
public:
    FeedServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++requests;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    m_buffers[socket] += socket->readAll();
                    const QByteArray &request = m_buffers[socket];
                    if (!request.contains("\r\n\r\n"))
                        return;
                    const QByteArray path = request.split(' ').value(1);
                    paths.append(QString::fromLatin1(path));
                    if (!m_answers.contains(path))
                        return;
                    socket->write(m_answers.value(path));
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    ~FeedServer() override
    {
        // The server's sockets outlive the members their handlers use.
        for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
            socket->disconnect(this);
    }

    void answer(const QByteArray &path, const QByteArray &raw) { m_answers.insert(path, raw); }
    QUrl url(const QString &path = QStringLiteral("/appcast.xml")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    int requests = 0;
    QStringList paths;

private:
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
