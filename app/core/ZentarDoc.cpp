#include "app/core/ZentarDoc.h"

CZentarDoc::CZentarDoc(EngineSeam& engine, GameControllerHost* host)
    : m_engine(engine), m_pHost(host ? host : &m_noHost), m_game(engine, m_pHost), m_clock(&m_game) {
  m_game.SetMoveClock(&m_clock);
}
