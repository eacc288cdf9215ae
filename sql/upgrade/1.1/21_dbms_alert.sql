COMMENT ON SCHEMA dbms_alert IS 'Named alerts signalled in a transaction and delivered to registered sessions at commit';
