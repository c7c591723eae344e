import { invoke } from '@/ipc/bridge';
import type { DashboardOverview, DashboardSeries, DevicesPage } from './types';

export const dashboardOverview = () => invoke<DashboardOverview>('dashboard_overview');
export const dashboardSeries = (rangeDays: number) => invoke<DashboardSeries>('dashboard_series', { rangeDays });
export const setProfileStatsRange = (days: number) => invoke<null>('set_profile_stats_range', { days });
export const dashboardDevices = (page: number) => invoke<DevicesPage>('dashboard_devices', { page });
